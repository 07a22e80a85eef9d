#pragma once

#include <cstdint>
#include <string>

struct stb_vorbis;

namespace kolva {

/// Reads an Ogg Vorbis file (what the build encodes the generated sounds
/// and music into) frame by frame as stereo at AUDIO_SAMPLE_RATE: a mono
/// file plays on both sides; a file at another rate is refused (the build
/// encodes at the game's rate, so there is nothing to resample). Decoded by
/// stb_vorbis (Debian's libstb-dev). Any thread, one at a time; holds the
/// file open while it lives.
class VorbisDecoder final {
 public:
  VorbisDecoder() = default;
  ~VorbisDecoder();
  VorbisDecoder(const VorbisDecoder&) = delete;
  VorbisDecoder& operator=(const VorbisDecoder&) = delete;

  /// Opens `path` and reads its headers. False, with `error` saying why (a
  /// sentence without the path), when it cannot be read or is not a sound
  /// this decoder plays.
  bool Open(const std::string& path, std::string& error);

  /// Frames of the whole sound (after Open).
  std::uint32_t GetFrameCount() const { return m_Frames; }
  /// Frames read so far.
  std::uint32_t GetPosition() const { return m_Position; }

  /// Decodes the next `frames` frames (fewer at the end) into `out`,
  /// interleaved left/right floats in -1..1. Returns the frames written; 0
  /// at the end. A stream that ends before its announced length sets
  /// `error`, and 0 is returned from then on.
  std::uint32_t Read(float* out, std::uint32_t frames, std::string& error);
  /// The same as 16-bit integers.
  std::uint32_t ReadPcm16(std::int16_t* out, std::uint32_t frames, std::string& error);

 private:
  /// Frames left to read, at most `frames`; 0 after a failure.
  std::uint32_t Wanted(std::uint32_t frames) const;
  /// Counts `got` of `wanted` frames read; a short read is the early end.
  std::uint32_t Advance(std::uint32_t got, std::uint32_t wanted, std::string& error);

  stb_vorbis* m_File = nullptr;
  std::uint32_t m_Frames = 0;
  std::uint32_t m_Position = 0;
  bool m_Mono = false;  // one channel, played on both sides
  bool m_Failed = false;
};

}  // namespace kolva
