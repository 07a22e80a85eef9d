#pragma once

namespace kolva {

/// Single-precision helpers the world code uses, kept in one place so their
/// precision is the same wherever they are called.
struct MathF final {
  static float Pow(float base, float exponent);
  static float Sin(float radians);
  static float Cos(float radians);
  /// 2 to the power `power`.
  static float Exp2(float power);
  /// The power of 2 that `value` is.
  static float Log2(float value);
  static float Clamp01(float value);
  static float Lerp(float a, float b, float t);
  /// t of `value` between a and b, clamped to [0, 1]; 0 when a == b.
  static float InverseLerp(float a, float b, float value);

  static constexpr float PI = 3.14159265358979323846f;
  static constexpr float DEG_TO_RAD = PI / 180.0f;
};

}  // namespace kolva
