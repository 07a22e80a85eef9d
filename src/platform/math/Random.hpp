#pragma once

#include <cstdint>

namespace kolva {

/// The game's seeded random source: a PCG32 generator with our own
/// conversions, so one seed gives the same numbers on every platform and
/// compiler. One instance lives in the Engine; tests may make their own.
class Random final {
 public:
  /// Seeds the generator; the same seed always gives the same sequence.
  explicit Random(std::uint64_t seed = 0x853c49e6748fea9bULL);

  /// Restarts the sequence from `seed`.
  void Seed(std::uint64_t seed);

  /// The next raw 32-bit value.
  std::uint32_t NextU32();

  /// A uniform integer in the half-open range [minInclusive, maxExclusive).
  /// When max <= min the result is min (nothing to choose from).
  int Range(int minInclusive, int maxExclusive);

  /// A uniform float in the closed range [minInclusive, maxInclusive]; both
  /// ends are reachable. The bounds may be given in either order.
  float Range(float minInclusive, float maxInclusive);

  /// A uniform float in [0, 1], both ends reachable.
  float Value01();

  /// The whole generator state, for determinism checks and replays.
  std::uint64_t GetState() const { return m_State; }
  /// Puts the generator back where GetState read it: the numbers from here
  /// are the ones that followed then (a run played again).
  void SetState(std::uint64_t state) { m_State = state; }

 private:
  /// An unbiased integer in [0, bound) (Lemire's method); bound > 0.
  std::uint32_t Bounded(std::uint32_t bound);

  std::uint64_t m_State = 0;
  std::uint64_t m_Increment = 0;
};

}  // namespace kolva
