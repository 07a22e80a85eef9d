#pragma once

#include <string>
#include <vector>

#include "Score.hpp"

namespace kolva::audiosynth {

/// Renders a whole score to interleaved stereo at SAMPLE_RATE: every note
/// through its instrument and the instrument's effects, the spoken lines
/// (through `speechProgram`, when it is not empty and works; otherwise the
/// score's fallback notes), the room reverb, then normalises the peak.
/// A score with a tail is a loop segment: its peak is measured with the tail
/// folded onto the segment's start, as it sounds when looped. Notes in the
/// file are placed in the order written; the result is the same bytes every run.
/// `note` receives a line about what happened (speech fallback);
/// `rawPeak`, when given, the mix's peak before normalising.
std::vector<float> RenderScore(const Score& score, const std::string& speechProgram, std::string& note,
                               float* rawPeak = nullptr);

}  // namespace kolva::audiosynth
