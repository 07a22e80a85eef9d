#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kolva {

class VorbisDecoder;
class WavDecoder;

/// Reads a sound file of either kind the game plays, by its name: ".ogg"
/// files (the generated sounds and music) through VorbisDecoder, any other
/// as WAV through WavDecoder. Gives stereo frames at AUDIO_SAMPLE_RATE. Any
/// thread, one at a time; holds the file open while it lives.
class SoundFileDecoder final {
 public:
  SoundFileDecoder();
  ~SoundFileDecoder();
  SoundFileDecoder(const SoundFileDecoder&) = delete;
  SoundFileDecoder& operator=(const SoundFileDecoder&) = delete;

  /// Whether `path` names an Ogg Vorbis file (ends in ".ogg", any case).
  static bool IsOgg(const std::string& path);

  /// Opens `path`. False, with `error` saying why (a sentence without the
  /// path), when it cannot be read or is not a sound the game plays.
  bool Open(const std::string& path, std::string& error);
  /// Frames of the whole sound at AUDIO_SAMPLE_RATE (after Open).
  std::uint32_t GetFrameCount() const;
  /// The next `frames` frames as interleaved left/right floats in -1..1;
  /// the frames written, 0 at the end or after a failure (with `error`).
  std::uint32_t Read(float* out, std::uint32_t frames, std::string& error);
  /// The same as 16-bit integers.
  std::uint32_t ReadPcm16(std::int16_t* out, std::uint32_t frames, std::string& error);

 private:
  std::unique_ptr<WavDecoder> m_Wav;
  std::unique_ptr<VorbisDecoder> m_Vorbis;
};

}  // namespace kolva
