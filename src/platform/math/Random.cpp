/*
 * Produces a repeatable random sequence from one 64-bit state. Every draw comes down to NextU32,
 * which advances that state; Bounded turns raw values into unbiased integers, and both Range
 * overloads and Value01 build on it. Bounded may draw more than once and an empty integer range
 * draws nothing, so the order and arguments of calls decide what later calls return.
 */
#include "platform/math/Random.hpp"

#include <algorithm>

namespace kolva {

namespace {
constexpr std::uint64_t PCG_MULTIPLIER = 6364136223846793005ULL;
constexpr std::uint64_t PCG_STREAM = 1442695040888963407ULL;
// Floats are drawn on a grid of 2^24 + 1 points so that 0 and 1 are both hit.
constexpr std::uint32_t FLOAT_STEPS = 1U << 24;
}  // namespace

Random::Random(std::uint64_t seed) {
  Seed(seed);
}

void Random::Seed(std::uint64_t seed) {
  m_State = 0;
  // The set low bit keeps the increment odd, which the generator needs to run through all 2^64
  // states.
  m_Increment = (PCG_STREAM << 1U) | 1U;
  NextU32();
  m_State += seed;
  NextU32();
}

std::uint32_t Random::NextU32() {
  const std::uint64_t old = m_State;
  m_State = old * PCG_MULTIPLIER + m_Increment;
  const auto xorShifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
  const auto rot = static_cast<std::uint32_t>(old >> 59U);
  // Rotates right by rot; the mask turns the left shift into 0 when rot is 0, as a shift by 32
  // would be undefined.
  return (xorShifted >> rot) | (xorShifted << ((32U - rot) & 31U));
}

std::uint32_t Random::Bounded(std::uint32_t bound) {
  std::uint64_t m = static_cast<std::uint64_t>(NextU32()) * bound;
  auto low = static_cast<std::uint32_t>(m);
  if (low < bound) {
    // This is 2^32 mod bound in 32-bit arithmetic. For bound 6 it is 4, so low parts 0 to 3 are
    // drawn again and each result stays equally likely.
    const std::uint32_t threshold = (0U - bound) % bound;
    while (low < threshold) {
      m = static_cast<std::uint64_t>(NextU32()) * bound;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<std::uint32_t>(m >> 32U);
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) {
    return minInclusive;
  }
  // Widened first because the difference can exceed an int, as from -2000000000 to 2000000000.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + Bounded(span));
}

float Random::Value01() {
  return static_cast<float>(Bounded(FLOAT_STEPS + 1U)) / static_cast<float>(FLOAT_STEPS);
}

float Random::Range(float minInclusive, float maxInclusive) {
  const float lo = std::min(minInclusive, maxInclusive);
  const float hi = std::max(minInclusive, maxInclusive);
  const float t = Value01();
  // Rounding in the blend could miss hi, so the top end is returned outright.
  if (t >= 1.0f) {
    return hi;
  }
  return std::clamp(lo + (hi - lo) * t, lo, hi);
}

}  // namespace kolva
