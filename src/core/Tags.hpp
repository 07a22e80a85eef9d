#pragma once

namespace kolva {

/// Collision tags that scene objects carry; the steed compares a touched
/// object's tag with them.
struct Tags final {
  static constexpr const char* Player = "Player";
  static constexpr const char* Ground = "Ground";
  static constexpr const char* Obstacle = "Danger/Obstacle";
  static constexpr const char* Enemy = "Danger/Enemy";
  static constexpr const char* Powerup = "Pickups/Powerup";
  static constexpr const char* Points = "Pickups/Points";
};

}  // namespace kolva
