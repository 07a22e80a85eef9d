#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace kolva {

/// Reads a WAV file as the mixer plays it: stereo frames at AUDIO_SAMPLE_RATE,
/// a block at a time, so a long piece need not be in memory at once.
///
/// Reads PCM of 8, 16, 24 and 32 bits, IEEE float of 32 and 64 bits, A-law
/// and mu-law, plain or in an extensible header; any rate (resampled with
/// cubic interpolation) and any channel count (mono goes to both sides;
/// beyond two, the first two are kept). The header is checked when the file
/// is opened, including that the file holds all the sound data its header
/// promises (a truncated file is an error, not a shorter sound); the RIFF
/// size, often wrong in good files, is not. Main thread or one worker at a
/// time; holds the file open while it lives.
class WavDecoder final {
 public:
  WavDecoder();
  ~WavDecoder();
  WavDecoder(const WavDecoder&) = delete;
  WavDecoder& operator=(const WavDecoder&) = delete;

  /// Opens `path` and reads its header. False, with `error` saying why (a
  /// sentence without the path), when it cannot be read or is not a sound
  /// this decoder plays.
  bool Open(const std::string& path, std::string& error);

  /// Frames the whole sound gives at AUDIO_SAMPLE_RATE (after Open).
  std::uint32_t GetFrameCount() const { return m_OutputFrames; }
  /// Frames read so far.
  std::uint32_t GetPosition() const { return m_OutputPosition; }
  /// Whether the file is 16-bit stereo PCM at AUDIO_SAMPLE_RATE: its bytes
  /// are the frames as ReadPcm16 gives them.
  bool IsNativePcm16() const;

  /// Decodes the next `frames` frames (fewer at the end) into `out`,
  /// interleaved left/right floats in -1..1. Returns the frames written; 0
  /// at the end. A read failure (the file changed since Open) ends the
  /// sound early: `error` is set and 0 returned from then on.
  std::uint32_t Read(float* out, std::uint32_t frames, std::string& error);
  /// The same as 16-bit integers (the floats scaled by 32767 and rounded;
  /// 16-bit files are copied exactly).
  std::uint32_t ReadPcm16(std::int16_t* out, std::uint32_t frames, std::string& error);

 private:
  enum class Encoding : std::uint8_t { Pcm, Float, ALaw, MuLaw };

  bool ReadHeader(std::string& error);
  /// Reads up to `frames` source frames into m_Source (stereo floats).
  std::uint32_t ReadSource(std::uint32_t frames, std::string& error);
  /// Converts one sample of `bytes` at `data`.
  float Sample(const std::uint8_t* data) const;

  std::ifstream m_File;
  std::vector<std::uint8_t> m_Raw;  // one block of file bytes
  std::vector<float> m_Source;      // source frames (stereo) the resampler reads
  std::uint64_t m_SourceBase = 0;   // source frame number of m_Source[0]
  std::uint64_t m_SourceRead = 0;   // source frames read from the file
  std::uint64_t m_SourceFrames = 0;
  std::uint32_t m_OutputFrames = 0;
  std::uint32_t m_OutputPosition = 0;
  std::uint32_t m_Rate = 0;
  std::uint16_t m_Channels = 0;
  std::uint16_t m_BytesPerSample = 0;
  Encoding m_Encoding = Encoding::Pcm;
  bool m_Failed = false;
};

}  // namespace kolva
