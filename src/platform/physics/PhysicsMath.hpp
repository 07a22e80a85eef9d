#pragma once

namespace kolva {

/// Formulas that make authored physics values come out right under Box2D's
/// fixed-step integrator.
class PhysicsMath final {
 public:
  PhysicsMath() = delete;

  /// Upward launch speed that lifts a body exactly `height` world units under
  /// gravity `gravityY` (world units/s², any sign) times `gravityScale`, when
  /// the simulation runs in steps of `deltaTime` seconds:
  /// v = a·dt/2 + √((a·dt/2)² + 2·a·h) with a = |gravityY · gravityScale|.
  /// The textbook √(2·a·h) falls about 3 % short at 60 Hz. Returns 0 when
  /// there is no gravity or the height is not positive; a `deltaTime` of 0
  /// gives the continuous-time speed. Multiply by the mass for an impulse.
  static float JumpVelocity(float gravityY, float gravityScale, float height, float deltaTime);
};

}  // namespace kolva
