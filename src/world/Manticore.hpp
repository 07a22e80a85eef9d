#pragma once

#include "world/Obstacle.hpp"

namespace kolva {

class ComponentRegistry;

/// The manticore: flies in faster than the ground, climbing and diving. It
/// turns when its y reaches 1.5 × m_YMin or less, or 2 × m_YMax or more
/// (the turning points are these scaled bounds).
class Manticore : public Obstacle {
 public:
  KOLVA_COMPONENT(Manticore, Obstacle)

  /// Registers "Manticore" for templates, with the fields of Obstacle::Register.
  static void Register(ComponentRegistry& registry);

  /// Places it at (xPos, yPos) in world coordinates, takes speeds and bounds
  /// as an obstacle does, keeps its sprite (its animator draws it) and plays
  /// its Sound.
  void Init(float xPos, float yPos, float speed, float ySpeed, float YMin, float YMax, int level) override;
  /// Moves by m_YSpeed × `speed` along y, then turns at a scaled bound.
  void CheckHeight(float speed) override;
};

}  // namespace kolva
