#include "platform/math/MathF.hpp"

#include <algorithm>
#include <cmath>

namespace kolva {

// Worked in double and rounded to float once: C libraries' float functions
// differ in their last bit (glibc's and the web build's musl), their double
// ones within a double's last bit, which rounding to float hides. So the
// game's simulation gives the same state on the desktop and in the browser.
float MathF::Pow(float base, float exponent) {
  return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}
float MathF::Sin(float radians) {
  return static_cast<float>(std::sin(static_cast<double>(radians)));
}
float MathF::Cos(float radians) {
  return static_cast<float>(std::cos(static_cast<double>(radians)));
}
float MathF::Exp2(float power) {
  return static_cast<float>(std::exp2(static_cast<double>(power)));
}
float MathF::Log2(float value) {
  return static_cast<float>(std::log2(static_cast<double>(value)));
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
