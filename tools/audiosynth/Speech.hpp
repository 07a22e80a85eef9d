#pragma once

#include <string>

#include "Score.hpp"
#include "WavFile.hpp"

namespace kolva::audiosynth {

/// Speaks `line` with the speech program at `program` (espeak-ng) and returns
/// its mono samples. The program is started directly with a fixed argument
/// list, never through a shell. False (with `error` set) when it cannot be run
/// or prints no WAV.
bool Speak(const std::string& program, const SpeechLine& line, PcmData& out, std::string& error);

}  // namespace kolva::audiosynth
