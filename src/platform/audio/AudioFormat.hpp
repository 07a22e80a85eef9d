#pragma once

#include <cmath>
#include <cstdint>

namespace kolva {

/// Frames per second of everything the mixer plays and renders.
inline constexpr int AUDIO_SAMPLE_RATE = 48000;
/// Interleaved channels per frame (left, right).
inline constexpr int AUDIO_CHANNELS = 2;
/// Mixer parameters at or below this many decibels are silence (gain 0).
inline constexpr float AUDIO_SILENCE_DB = -80.0f;
/// Upper bound of a mixer parameter in decibels; higher values are clamped.
inline constexpr float AUDIO_MAX_DB = 20.0f;

/// Linear gain of `decibels`: exactly 0 at or below AUDIO_SILENCE_DB (and for
/// NaN), exactly 1 at 0 dB, 10^(dB/20) between. Values above AUDIO_MAX_DB are
/// clamped to it.
inline float DecibelsToLinear(float decibels) {
  if (!(decibels > AUDIO_SILENCE_DB)) {
    return 0.0f;
  }
  if (decibels > AUDIO_MAX_DB) {
    decibels = AUDIO_MAX_DB;
  }
  return std::pow(10.0f, decibels / 20.0f);
}

/// The frame at audio-clock time `seconds`, rounded to the nearest frame (half
/// away from zero). Negative or NaN times give frame 0.
inline std::int64_t AudioTimeToFrame(double seconds) {
  if (!(seconds > 0.0)) {
    return 0;
  }
  return std::llround(seconds * static_cast<double>(AUDIO_SAMPLE_RATE));
}

/// Audio-clock seconds at the start of `frame`.
inline double AudioFrameToTime(std::uint64_t frame) {
  return static_cast<double>(frame) / static_cast<double>(AUDIO_SAMPLE_RATE);
}

}  // namespace kolva
