#pragma once

#include <cstddef>

namespace kolva::audiosynth {

/// Loudness figures of interleaved stereo at SAMPLE_RATE, as a loudness
/// meter reads them (ITU-R BS.1770): the K-weighted, gated integrated
/// loudness and the true peak (the peak between the samples too, found by
/// four-times oversampling). `circular`: the clip is one turn of a loop, so
/// the meter reads it as it sounds over and over (its end runs on into its
/// start), as a music segment plays.
class Loudness final {
 public:
  /// Integrated loudness in LUFS; -70 or lower for silence.
  static double Integrated(const float* stereo, std::size_t frames, bool circular);
  /// True peak as a linear amplitude (1 is full scale).
  static float TruePeak(const float* stereo, std::size_t frames, bool circular);
};

}  // namespace kolva::audiosynth
