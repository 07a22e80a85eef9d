/*
 * Turns linear progress into eased progress by closed formulas; both end points are answered
 * before the switch, so no formula has to reach 0 or 1 itself.
 */
#include "platform/tween/Ease.hpp"

#include <cmath>

#include "platform/math/MathF.hpp"

namespace kolva {

float EvaluateEase(Ease ease, float t) {
  if (!(t > 0.0f)) {
    return 0.0f;  // also catches NaN
  }
  if (t >= 1.0f) {
    return 1.0f;
  }
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::Default:
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuint: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u * u * u;
    }
    case Ease::InExpo:
      return MathF::Exp2(10.0f * (t - 1.0f));
    case Ease::OutExpo:
      return 1.0f - MathF::Exp2(-10.0f * t);
  }
  // Reached only by a value outside the enumerators, which plays linearly.
  return t;
}

}  // namespace kolva
