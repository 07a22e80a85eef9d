#pragma once

#include <string>
#include <vector>

namespace kolva::audiosynth {

/// Interleaved float samples with their format.
struct PcmData final {
  int sampleRate = 0;
  int channels = 0;
  std::vector<float> samples;
};

/// Writes interleaved stereo float samples as a 16-bit PCM WAV file (clipped
/// to full scale). Writes to `path`.tmp first and renames it, so a failed run
/// never leaves a half file. False when the file cannot be written.
bool WriteWav16(const std::string& path, int sampleRate, const std::vector<float>& stereo);

/// Reads a 16-bit PCM WAV from memory (as espeak-ng prints it: the sizes in
/// its header may be unset, so the data runs to the end). False when it is not one.
bool ReadWav16(const std::vector<unsigned char>& bytes, PcmData& out);

}  // namespace kolva::audiosynth
