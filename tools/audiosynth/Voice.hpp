#pragma once

#include <cstdint>
#include <vector>

#include "Score.hpp"

namespace kolva::audiosynth {

/// The sample rate of everything the tool renders.
inline constexpr int SAMPLE_RATE = 48000;

/// A small deterministic noise source (xorshift), so the same seed always
/// gives the same samples on every machine.
class Noise final {
 public:
  explicit Noise(uint32_t seed) : m_State(seed == 0 ? 0x9E3779B9u : seed) {}
  /// A value in [-1, 1).
  float Next();

 private:
  uint32_t m_State;
};

/// A state-variable filter whose cutoff may change from sample to sample.
class Filter final {
 public:
  Filter(FilterMode mode, float q) : m_Mode(mode), m_K(1.0f / (q > 0.05f ? q : 0.05f)) {}
  /// Sets the cutoff in Hz (clamped below the Nyquist frequency).
  void SetCutoff(float hz);
  float Process(float x);

 private:
  FilterMode m_Mode;
  float m_K;
  float m_A1 = 0.0f, m_A2 = 0.0f, m_A3 = 0.0f;
  float m_Ic1 = 0.0f, m_Ic2 = 0.0f;
};

/// Renders one note of `instrument` as mono samples (its gate plus release;
/// drums ring for their own decay). The result starts and ends at silence.
/// `seed` makes the noise of this note reproducible.
std::vector<float> RenderNote(const Instrument& instrument, const Note& note, double beatSeconds, uint32_t seed);

}  // namespace kolva::audiosynth
