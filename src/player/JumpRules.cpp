#include "player/JumpRules.hpp"

#include "platform/physics/PhysicsMath.hpp"

namespace kolva {

float JumpRules::LaunchSpeed(float step) const {
  return PhysicsMath::JumpVelocity(-gravity, 1.0f, jumpHeight, step);
}

bool JumpRules::Fall(float& y, float& v) const {
  v -= gravity * fixedStep;
  y += v * fixedStep;
  if (y > ground) {
    return false;
  }
  y = ground;
  v = 0.0f;
  return true;
}

int JumpRules::FlightSteps() const {
  float y = ground;
  float v = jumpVelocity;
  int steps = 1;
  // Bounded: a jump of any sane height lands within a minute of steps.
  while (!Fall(y, v) && steps < 3600) {
    ++steps;
  }
  return steps;
}

}  // namespace kolva
