#pragma once

#include "world/Manticore.hpp"

namespace kolva {

class ComponentRegistry;

/// The raven: flies in and bobs between m_YMin and m_YMax on the sine of
/// the game clock, each raven with its own phase (offset); the sign of
/// m_YSpeed sets the direction the phase runs.
class Raven final : public Manticore {
 public:
  KOLVA_COMPONENT(Raven, Manticore)

  /// Registers "Raven" for templates, with the fields of Obstacle::Register.
  static void Register(ComponentRegistry& registry);

  /// Phase of the bob, drawn in [0, 100] at each spawn.
  float offset = 0.0f;

  /// Draws offset, then as the manticore.
  void Init(float xPos, float yPos, float speed, float ySpeed, float YMin, float YMax, int level) override;
  /// y = m_YMin + (m_YMax − m_YMin) × (sin(t × m_YSpeed + offset) + 1) / 2,
  /// t the game clock in seconds (it stands still while paused), less the
  /// current world's RunClockShift.
  void CheckHeight(float speed) override;
};

}  // namespace kolva
