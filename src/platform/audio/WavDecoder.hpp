#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace kolva {

/// Reads a WAV file as the mixer plays it: stereo frames at AUDIO_SAMPLE_RATE,
/// a block at a time, so a long piece need not be in memory at once.
///
/// Reads the one format the game's clips are written in: 16-bit PCM, two
/// channels, at AUDIO_SAMPLE_RATE (48 kHz), in a plain "fmt " chunk; any
/// other chunks are skipped. Any other encoding, bit depth, channel count or
/// rate is refused when the file is opened, with a message saying what the
/// file holds and what the game plays. The header is checked then too,
/// including that the file holds all the sound data its header promises (a
/// truncated file is an error, not a shorter sound); the RIFF size, often
/// wrong in good files, is not. Main thread or one worker at a time; holds
/// the file open while it lives.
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

  /// Frames of the whole sound (after Open).
  std::uint32_t GetFrameCount() const { return m_FrameCount; }
  /// Frames read so far.
  std::uint32_t GetPosition() const { return m_Position; }

  /// Copies the next `frames` frames (fewer at the end) into `out`,
  /// interleaved left/right, exactly as the file holds them. Returns the
  /// frames written; 0 at the end. A read failure (the file changed since
  /// Open) ends the sound early: `error` is set and 0 returned from then on.
  std::uint32_t ReadPcm16(std::int16_t* out, std::uint32_t frames, std::string& error);
  /// The same as floats in -1..1 (each sample / 32768).
  std::uint32_t Read(float* out, std::uint32_t frames, std::string& error);

 private:
  /// The RIFF header, the chunks up to the sound data, the format checked.
  bool ReadHeader(std::string& error);
  /// Takes the data chunk of `size` bytes at the file's position.
  bool AcceptData(std::uint32_t size, std::uint64_t fileSize, std::string& error);

  std::ifstream m_File;
  std::vector<std::int16_t> m_Block;  // one block of samples for Read
  std::uint32_t m_FrameCount = 0;
  std::uint32_t m_Position = 0;
  bool m_Failed = false;
};

}  // namespace kolva
