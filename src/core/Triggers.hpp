#pragma once

namespace kolva {

/// Parameter names of the steed's animation controller.
struct Triggers final {
  static constexpr const char* Jump = "Jump";          ///< trigger: each jump
  static constexpr const char* Glitch = "Glitch";      ///< trigger: the glitch teleport
  static constexpr const char* Run = "Run";            ///< trigger on landing; bool after a powerup
  static constexpr const char* Death = "Death";        ///< trigger: death
  static constexpr const char* Powerup = "Powerup";    ///< bool: while the powerup lasts
  static constexpr const char* Velocity = "Velocity";  ///< float: vertical velocity
};

}  // namespace kolva
