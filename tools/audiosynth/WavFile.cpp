/*
 * Converts between float samples and 16-bit PCM WAV bytes, low byte first whatever the machine's
 * own order. WriteWav16 builds the whole file in memory behind a 44-byte header before it touches
 * the disk. ReadWav16 walks the chunks of a byte buffer, needs the format chunk ahead of the data,
 * and appends to the samples already in its result.
 */
#include "WavFile.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace kolva::audiosynth {
namespace {

void Put16(std::vector<unsigned char>& out, uint32_t v) {
  out.push_back(static_cast<unsigned char>(v & 0xFF));
  out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

void Put32(std::vector<unsigned char>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Reads from the highest byte down, so bytes 34 12 give 0x1234. The caller must ensure that at +
// bytes stays inside the buffer.
uint32_t Get(const std::vector<unsigned char>& in, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) {
    v = (v << 8) | in[at + static_cast<size_t>(i)];
  }
  return v;
}

}  // namespace

bool WriteWav16(const std::string& path, int sampleRate, const std::vector<float>& stereo) {
  std::vector<unsigned char> bytes;
  const uint32_t dataSize = static_cast<uint32_t>(stereo.size() * 2);
  bytes.reserve(44 + dataSize);
  bytes.insert(bytes.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36.
  Put32(bytes, 36 + dataSize);
  bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(bytes, 16);
  Put16(bytes, 1);  // PCM
  Put16(bytes, 2);
  Put32(bytes, static_cast<uint32_t>(sampleRate));
  Put32(bytes, static_cast<uint32_t>(sampleRate) * 4);
  Put16(bytes, 4);
  Put16(bytes, 16);
  bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
  Put32(bytes, dataSize);
  for (float s : stereo) {
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    Put16(bytes, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(v))));
  }
  const std::string temp = path + ".tmp";
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (file == nullptr) {
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose flushes what is still buffered, so a full disk may show only here.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    std::remove(temp.c_str());
    return false;
  }
  return std::rename(temp.c_str(), path.c_str()) == 0;
}

bool ReadWav16(const std::vector<unsigned char>& bytes, PcmData& out) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return false;
  }
  size_t at = 12;
  bool haveFormat = false;
  while (at + 8 <= bytes.size()) {
    const uint32_t size = Get(bytes, at + 4, 4);
    const bool isData = std::memcmp(bytes.data() + at, "data", 4) == 0;
    if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && at + 8 + 16 <= bytes.size()) {
      if (Get(bytes, at + 8, 2) != 1 || Get(bytes, at + 22, 2) != 16) {
        return false;
      }
      out.channels = static_cast<int>(Get(bytes, at + 10, 2));
      out.sampleRate = static_cast<int>(Get(bytes, at + 12, 4));
      haveFormat = out.channels > 0 && out.sampleRate > 0;
    } else if (isData && haveFormat) {
      const size_t begin = at + 8;
      // A program that prints to a pipe cannot go back to fill in the size, so 0, all ones or a
      // size past the end means that the data runs to the last byte.
      const size_t end =
          (size == 0 || size == 0xFFFFFFFFu || begin + size > bytes.size()) ? bytes.size() : begin + size;
      // The bound i + 1 < end drops an odd last byte instead of reading past it.
      for (size_t i = begin; i + 1 < end; i += 2) {
        out.samples.push_back(static_cast<float>(static_cast<int16_t>(Get(bytes, i, 2))) / 32768.0f);
      }
      return true;
    }
    if (size == 0xFFFFFFFFu) {
      return false;
    }
    // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return false;
}

}  // namespace kolva::audiosynth
