#include "platform/audio/WavDecoder.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/audio/AudioFormat.hpp"
#include "platform/math/BitCast.hpp"

namespace kolva {

namespace {

constexpr std::uint16_t TAG_PCM = 1;
constexpr std::uint16_t TAG_FLOAT = 3;
constexpr std::uint16_t TAG_ALAW = 6;
constexpr std::uint16_t TAG_MULAW = 7;
constexpr std::uint16_t TAG_EXTENSIBLE = 0xFFFE;
/// Source frames read from the file at a time.
constexpr std::uint32_t BLOCK_FRAMES = 4096;
/// The longest sound decoded: its float samples stay under 2 GiB.
constexpr std::uint64_t MAX_FRAMES = (std::uint64_t{1} << 31) / (sizeof(float) * AUDIO_CHANNELS);
constexpr auto OUTPUT_RATE = static_cast<std::uint64_t>(AUDIO_SAMPLE_RATE);

std::uint16_t U16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// G.711 expansions to 16-bit values.
std::int16_t ALawToPcm(std::uint8_t code) {
  code ^= 0x55;
  int value = (code & 0x0F) << 4;
  const int segment = (code & 0x70) >> 4;
  value += segment == 0 ? 8 : 0x108;
  if (segment > 1) {
    value <<= segment - 1;
  }
  return static_cast<std::int16_t>((code & 0x80) != 0 ? value : -value);
}

std::int16_t MuLawToPcm(std::uint8_t code) {
  code = static_cast<std::uint8_t>(~code);
  int value = (((code & 0x0F) << 3) + 0x84) << ((code & 0x70) >> 4);
  value -= 0x84;
  return static_cast<std::int16_t>((code & 0x80) != 0 ? -value : value);
}

/// Catmull-Rom interpolation between b and c at `t` in [0, 1).
float Cubic(float a, float b, float c, float d, float t) {
  return b + 0.5f * t * (c - a + t * (2.0f * a - 5.0f * b + 4.0f * c - d + t * (3.0f * (b - c) + d - a)));
}

std::int16_t ToPcm16(float v) {
  return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace

WavDecoder::WavDecoder() = default;
WavDecoder::~WavDecoder() = default;

bool WavDecoder::Open(const std::string& path, std::string& error) {
  m_File.open(path, std::ios::binary);
  if (!m_File) {
    error = "the file cannot be opened";
    return false;
  }
  return ReadHeader(error);
}

bool WavDecoder::ReadHeader(std::string& error) {
  m_File.seekg(0, std::ios::end);
  const auto fileSize = static_cast<std::uint64_t>(std::max<std::streamoff>(m_File.tellg(), 0));
  m_File.seekg(0, std::ios::beg);
  std::uint8_t riff[12];
  if (!m_File.read(reinterpret_cast<char*>(riff), sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0) {
    error = "it is not a RIFF WAVE file";
    return false;
  }
  bool haveFormat = false;
  std::uint16_t tag = 0;
  std::uint16_t bits = 0;
  std::uint16_t blockAlign = 0;
  while (true) {
    std::uint8_t chunk[8];
    if (!m_File.read(reinterpret_cast<char*>(chunk), sizeof chunk)) {
      error = haveFormat ? "it has no sound data" : "it has no format chunk";
      return false;
    }
    const std::uint32_t size = U32(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      std::uint8_t format[40] = {};
      if (size < 16 || !m_File.read(reinterpret_cast<char*>(format), std::min<std::uint32_t>(size, sizeof format))) {
        error = "its format chunk is cut short";
        return false;
      }
      tag = U16(format);
      m_Channels = U16(format + 2);
      m_Rate = U32(format + 4);
      blockAlign = U16(format + 12);
      bits = U16(format + 14);
      if (tag == TAG_EXTENSIBLE && size >= 40) {
        tag = U16(format + 24);  // the first two bytes of the sub-format's GUID
      }
      m_File.seekg(static_cast<std::streamoff>(size - std::min<std::uint32_t>(size, sizeof format) + (size & 1u)),
                   std::ios::cur);
      haveFormat = true;
      continue;
    }
    if (std::memcmp(chunk, "data", 4) != 0) {
      m_File.seekg(static_cast<std::streamoff>(size) + (size & 1u), std::ios::cur);
      continue;
    }
    if (!haveFormat) {
      error = "its sound data comes before its format";
      return false;
    }
    const auto offset = static_cast<std::uint64_t>(m_File.tellg());
    if (offset + size > fileSize) {
      error = "the file ends before its sound data does (it is truncated)";
      return false;
    }
    if (m_Channels == 0) {
      error = "it has no channels";
      return false;
    }
    if (m_Rate == 0 || m_Rate > 1'000'000) {
      error = "its sample rate " + std::to_string(m_Rate) + " is not one a sound has";
      return false;
    }
    const bool supported = (tag == TAG_PCM && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
                           (tag == TAG_FLOAT && (bits == 32 || bits == 64)) ||
                           ((tag == TAG_ALAW || tag == TAG_MULAW) && bits == 8);
    if (!supported) {
      error = "its encoding (format " + std::to_string(tag) + ", " + std::to_string(bits) +
              " bits) is not PCM of 8 to 32 bits, float, A-law or mu-law";
      return false;
    }
    m_Encoding = tag == TAG_PCM     ? Encoding::Pcm
                 : tag == TAG_FLOAT ? Encoding::Float
                 : tag == TAG_ALAW  ? Encoding::ALaw
                                    : Encoding::MuLaw;
    m_BytesPerSample = static_cast<std::uint16_t>(bits / 8);
    const std::uint32_t frameBytes = static_cast<std::uint32_t>(m_Channels) * m_BytesPerSample;
    if (blockAlign != frameBytes) {
      error = "its block size does not match its channels and bits";
      return false;
    }
    m_SourceFrames = size / frameBytes;
    const std::uint64_t output = m_SourceFrames * OUTPUT_RATE / m_Rate;
    if (output > MAX_FRAMES) {
      error = "the sound is too long";
      return false;
    }
    m_OutputFrames = static_cast<std::uint32_t>(output);
    return true;
  }
}

bool WavDecoder::IsNativePcm16() const {
  return m_Encoding == Encoding::Pcm && m_BytesPerSample == 2 && m_Channels == AUDIO_CHANNELS &&
         m_Rate == static_cast<std::uint32_t>(AUDIO_SAMPLE_RATE);
}

float WavDecoder::Sample(const std::uint8_t* p) const {
  switch (m_Encoding) {
    case Encoding::Pcm:
      switch (m_BytesPerSample) {
        case 1:
          return static_cast<float>(static_cast<int>(p[0]) - 128) / 128.0f;
        case 2:
          return static_cast<float>(static_cast<std::int16_t>(U16(p))) / 32768.0f;
        case 3: {
          std::int32_t value = p[0] | (p[1] << 8) | (p[2] << 16);
          if ((value & 0x800000) != 0) {
            value -= 0x1000000;  // sign of the 24-bit value
          }
          return static_cast<float>(value) / 8388608.0f;
        }
        default:
          return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(U32(p))) / 2147483648.0);
      }
    case Encoding::Float: {
      double value = 0.0;
      if (m_BytesPerSample == 4) {
        value = BitCast<float>(U32(p));
      } else {
        const std::uint64_t raw = U32(p) | (static_cast<std::uint64_t>(U32(p + 4)) << 32);
        value = BitCast<double>(raw);
      }
      return std::isfinite(value) ? static_cast<float>(value) : 0.0f;
    }
    case Encoding::ALaw:
      return static_cast<float>(ALawToPcm(p[0])) / 32768.0f;
    case Encoding::MuLaw:
      return static_cast<float>(MuLawToPcm(p[0])) / 32768.0f;
  }
  return 0.0f;
}

std::uint32_t WavDecoder::ReadSource(std::uint32_t frames, std::string& error) {
  frames = static_cast<std::uint32_t>(std::min<std::uint64_t>(frames, m_SourceFrames - m_SourceRead));
  if (frames == 0 || m_Failed) {
    return 0;
  }
  const std::size_t frameBytes = static_cast<std::size_t>(m_Channels) * m_BytesPerSample;
  m_Raw.resize(frames * frameBytes);
  if (!m_File.read(reinterpret_cast<char*>(m_Raw.data()), static_cast<std::streamsize>(m_Raw.size()))) {
    m_Failed = true;
    error = "the file could not be read to its end";
    return 0;
  }
  const std::size_t first = m_Source.size();
  m_Source.resize(first + static_cast<std::size_t>(frames) * AUDIO_CHANNELS);
  const std::size_t rightOffset = m_Channels > 1 ? m_BytesPerSample : 0;
  for (std::uint32_t i = 0; i < frames; ++i) {
    const std::uint8_t* frame = m_Raw.data() + i * frameBytes;
    m_Source[first + 2 * i] = Sample(frame);
    m_Source[first + 2 * i + 1] = Sample(frame + rightOffset);
  }
  m_SourceRead += frames;
  return frames;
}

std::uint32_t WavDecoder::Read(float* out, std::uint32_t frames, std::string& error) {
  frames = std::min(frames, m_OutputFrames - m_OutputPosition);
  if (m_Failed) {
    return 0;
  }
  std::uint32_t written = 0;
  if (m_Rate == static_cast<std::uint32_t>(AUDIO_SAMPLE_RATE)) {
    while (written < frames) {
      m_Source.clear();
      const std::uint32_t got = ReadSource(std::min(frames - written, BLOCK_FRAMES), error);
      if (got == 0) {
        break;
      }
      std::copy(m_Source.begin(), m_Source.end(), out + static_cast<std::size_t>(written) * AUDIO_CHANNELS);
      written += got;
    }
    m_OutputPosition += written;
    return written;
  }
  // Resampling: output frame n sits at source position n * rate / 48000;
  // each takes four source frames around it (clamped at the ends).
  const std::uint64_t last = m_SourceFrames - 1;
  for (; written < frames; ++written) {
    const std::uint64_t n = m_OutputPosition + written;
    const std::uint64_t scaled = n * m_Rate;
    const std::uint64_t index = scaled / OUTPUT_RATE;
    const float t = static_cast<float>(scaled % OUTPUT_RATE) / static_cast<float>(OUTPUT_RATE);
    const std::uint64_t low = index > 0 ? index - 1 : 0;
    const std::uint64_t high = std::min(index + 2, last);
    if (low > m_SourceBase) {
      // Frames behind the window are not needed again.
      const std::size_t drop = static_cast<std::size_t>(std::min<std::uint64_t>(low, m_SourceRead) - m_SourceBase);
      if (drop >= BLOCK_FRAMES) {
        m_Source.erase(m_Source.begin(), m_Source.begin() + static_cast<std::ptrdiff_t>(drop * AUDIO_CHANNELS));
        m_SourceBase += drop;
      }
    }
    while (m_SourceRead <= high) {
      if (ReadSource(BLOCK_FRAMES, error) == 0) {
        m_OutputPosition += written;
        return written;
      }
    }
    auto at = [&](std::uint64_t frame, int channel) {
      frame = std::min(frame, last);
      return m_Source[static_cast<std::size_t>(frame - m_SourceBase) * AUDIO_CHANNELS +
                      static_cast<std::size_t>(channel)];
    };
    for (int c = 0; c < AUDIO_CHANNELS; ++c) {
      out[static_cast<std::size_t>(written) * AUDIO_CHANNELS + static_cast<std::size_t>(c)] =
          Cubic(at(low, c), at(index, c), at(index + 1, c), at(index + 2, c), t);
    }
  }
  m_OutputPosition += written;
  return written;
}

std::uint32_t WavDecoder::ReadPcm16(std::int16_t* out, std::uint32_t frames, std::string& error) {
  frames = std::min(frames, m_OutputFrames - m_OutputPosition);
  if (IsNativePcm16() && std::endian::native == std::endian::little) {
    // The file's bytes are the frames: read them straight into place.
    if (m_Failed || frames == 0) {
      return 0;
    }
    if (!m_File.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(frames) * AUDIO_CHANNELS * 2)) {
      m_Failed = true;
      error = "the file could not be read to its end";
      return 0;
    }
    m_SourceRead += frames;
    m_OutputPosition += frames;
    return frames;
  }
  std::vector<float> block(static_cast<std::size_t>(BLOCK_FRAMES) * AUDIO_CHANNELS);
  std::uint32_t written = 0;
  while (written < frames) {
    const std::uint32_t got = Read(block.data(), std::min(frames - written, BLOCK_FRAMES), error);
    if (got == 0) {
      break;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(got) * AUDIO_CHANNELS; ++i) {
      out[static_cast<std::size_t>(written) * AUDIO_CHANNELS + i] = ToPcm16(block[i]);
    }
    written += got;
  }
  return written;
}

}  // namespace kolva
