#pragma once

#include <cstdint>

namespace kolva {

/// How a tween's progress (elapsed fraction of its duration, 0 to 1) maps
/// onto the fraction of the way from its start value to its end value.
enum class Ease : std::uint8_t {
  Default,   ///< what a tween uses unless told otherwise: quadratic ease-out, t·(2 − t)
  Linear,    ///< t
  OutQuad,   ///< t·(2 − t)
  InQuad,    ///< t·t: speeding up as a fall does
  OutQuint,  ///< 1 − (1 − t)^5
  InExpo,    ///< 2^(10·(t − 1)); exactly 0 at t = 0
  OutExpo,   ///< 1 − 2^(−10·t); exactly 1 at t = 1
};

/// Evaluates `ease` at progress `t`, clamped to [0, 1]. Every ease gives
/// exactly 0 at t = 0 and exactly 1 at t = 1 (the exponential eases are
/// pinned there; their formulas alone miss by about 0.001).
float EvaluateEase(Ease ease, float t);

}  // namespace kolva
