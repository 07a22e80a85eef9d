#pragma once

namespace kolva {

/// The rules of the steed's jump, in one place: the steed jumps by them
/// (Player::Jump) and whatever foresees or replays its flight steps them
/// (the autoplay bot's planner, the human player model, the shadow of a
/// run), so that a change of the steed's tuning reaches every one of them.
/// Player::GetJumpRules() fills one from the steed's template, its body and
/// the physics world; the defaults here are the shipped steed's.
///
/// A jump sets the vertical velocity to the launch speed whatever it was
/// (a second jump in the air too); the press after the last jump is the
/// glitch, which puts the hooves on the walking line at rest. In flight the
/// body is stepped as the physics world steps it (Fall). Plain values; copy
/// freely.
struct JumpRules final {
  float fixedStep = 1.0f / 60.0f;
  /// Downward acceleration, positive: the world's gravity × the body's scale.
  float gravity = 24.525f;
  /// World units one jump lifts the hooves.
  float jumpHeight = 2.0f;
  /// The launch speed at fixedStep (LaunchSpeed(fixedStep)).
  float jumpVelocity = 10.11f;
  /// The walking line: where the hooves land, and where the glitch puts them.
  float ground = -3.0f;
  float steedX = -5.0f;
  /// Jumps between two landings; the press after them is the glitch.
  int maxJumps = 2;
  /// The danger box, relative to the hooves.
  float hitHalfWidth = 0.6f;
  float hitBottom = 0.03f;
  float hitTop = 1.3f;
  /// How far below the hooves the ground sensor reaches: a press while it
  /// touches the ground waits for the landing.
  float sensorDepth = 0.4f;
  /// Seconds of invincibility a glitch grants with no cooldown running, and
  /// the cooldown after it.
  float invincibilityTime = 2.0f;
  float invincibilityCooldown = 5.0f;

  /// The launch speed that lifts the hooves exactly jumpHeight when the body
  /// is stepped every `step` seconds (0: continuous time).
  float LaunchSpeed(float step) const;
  /// One fixed step of the body in flight: the velocity first, then the
  /// position. Reaching the walking line it stands on it at rest; returns
  /// whether it landed in this step.
  bool Fall(float& y, float& v) const;
  /// Steps a jump from the ground lasts, take-off to landing.
  int FlightSteps() const;

  bool operator==(const JumpRules&) const = default;
};

}  // namespace kolva
