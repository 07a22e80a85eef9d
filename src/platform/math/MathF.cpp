/*
 * Float wrappers over the standard maths functions, plus a linear blend that leaves t unclamped
 * and an inverse that clamps its result.
 */
#include "platform/math/MathF.hpp"

#include <algorithm>
#include <cmath>

namespace kolva {

float MathF::Pow(float base, float exponent) {
  return std::pow(base, exponent);
}
float MathF::Sin(float radians) {
  return std::sin(radians);
}
float MathF::Cos(float radians) {
  return std::cos(radians);
}
float MathF::Clamp01(float value) {
  return std::clamp(value, 0.0f, 1.0f);
}
float MathF::Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

float MathF::InverseLerp(float a, float b, float value) {
  // Equal ends would divide by zero below. Descending ends work: a = 10, b = 0, value = 7.5 gives
  // 0.25.
  if (a == b) {
    return 0.0f;
  }
  return Clamp01((value - a) / (b - a));
}

}  // namespace kolva
