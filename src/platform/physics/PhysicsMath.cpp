/*
 * Computes a launch speed that makes up for the height lost to fixed steps, as the positive root
 * of a quadratic.
 */
#include "platform/physics/PhysicsMath.hpp"

#include <algorithm>
#include <cmath>

namespace kolva {

float PhysicsMath::JumpVelocity(float gravityY, float gravityScale, float height, float deltaTime) {
  const float a = std::fabs(gravityY * gravityScale);
  if (a <= 0.0f || height <= 0.0f) {
    return 0.0f;
  }
  const float half = a * std::max(deltaTime, 0.0f) * 0.5f;
  // With a = 10, height 1.8 and deltaTime 0, half is 0 and the result is √36 = 6.
  return half + std::sqrt(half * half + 2.0f * a * height);
}

}  // namespace kolva
