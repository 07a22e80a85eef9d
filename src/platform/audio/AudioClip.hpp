#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kolva {

/// A sound decoded once, at load, to interleaved stereo float frames at
/// AUDIO_SAMPLE_RATE: the mixer plays it without further conversion.
/// Immutable once built; shared by the sources that play it and kept alive by
/// the AudioSystem while the mixer may read it.
class AudioClip final {
 public:
  /// A clip of `interleavedStereo` (left, right, left, right...) at 48 kHz,
  /// for generated sounds and tests. An odd trailing sample is dropped.
  AudioClip(std::string name, std::vector<float> interleavedStereo);

  /// Loads the WAV file at `path` (what WavDecoder reads: PCM 8/16/24/32-bit,
  /// float, A-law, mu-law; any rate and channel count) and converts it whole
  /// to 48 kHz stereo float. A missing, malformed, truncated or
  /// unsupported file logs one error naming the file and returns nullptr.
  /// Main thread, at load time (reads the file).
  static std::shared_ptr<const AudioClip> LoadWav(const std::string& path);

  /// The file path, or the name given at construction.
  const std::string& GetName() const { return m_Name; }
  std::uint32_t GetFrameCount() const { return static_cast<std::uint32_t>(m_Samples.size() / 2); }
  /// Length in seconds.
  double GetLength() const;
  /// Interleaved stereo samples, 2 × GetFrameCount() of them; valid while the
  /// clip lives.
  const float* GetSamples() const { return m_Samples.data(); }

 private:
  std::string m_Name;
  std::vector<float> m_Samples;
};

}  // namespace kolva
