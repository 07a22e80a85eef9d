#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace kolva::testing {

/// Writes WAV files byte by byte for the loading tests (no binary files in
/// the repository). The fields are those of the RIFF "fmt " chunk.
struct WavSpec {
  std::uint16_t formatTag = 1;  // 1 PCM, 3 float, 0x55 MPEG layer 3
  std::uint16_t channels = 2;
  std::uint32_t rate = 48000;
  std::uint16_t bits = 16;
  std::string riff = "RIFF";
  std::string wave = "WAVE";
  /// Bytes promised by the data chunk's header; -1: the real size.
  std::int64_t declaredDataSize = -1;
};

inline void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
  }
}

inline void PutTag(std::vector<std::uint8_t>& out, const std::string& tag) {
  out.insert(out.end(), tag.begin(), tag.end());
}

/// The bytes of a WAV file with `data` as its sample data.
inline std::vector<std::uint8_t> MakeWav(const WavSpec& layout, const std::vector<std::uint8_t>& data) {
  const std::uint32_t dataSize = layout.declaredDataSize < 0 ? static_cast<std::uint32_t>(data.size())
                                                             : static_cast<std::uint32_t>(layout.declaredDataSize);
  std::vector<std::uint8_t> out;
  PutTag(out, layout.riff);
  PutU32(out, 4 + 8 + 16 + 8 + dataSize);
  PutTag(out, layout.wave);
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, layout.formatTag);
  PutU16(out, layout.channels);
  PutU32(out, layout.rate);
  const std::uint16_t blockAlign = static_cast<std::uint16_t>(layout.channels * layout.bits / 8);
  PutU32(out, layout.rate * blockAlign);
  PutU16(out, blockAlign);
  PutU16(out, layout.bits);
  PutTag(out, "data");
  PutU32(out, dataSize);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

/// 16-bit samples as little-endian bytes.
inline std::vector<std::uint8_t> Pcm16(const std::vector<std::int16_t>& samples) {
  std::vector<std::uint8_t> out;
  for (const std::int16_t s : samples) {
    PutU16(out, static_cast<std::uint16_t>(s));
  }
  return out;
}

inline void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace kolva::testing
