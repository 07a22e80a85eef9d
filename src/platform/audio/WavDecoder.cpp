/*
 * Walks the RIFF chunks in Open until it meets the sound data, checks the format, and leaves the
 * stream on the first sample. ReadPcm16 reads on from there, and Read is built on it, converting
 * through m_Block. Both therefore share one file position and one m_Position, and nothing seeks
 * once Open has succeeded. m_Failed makes a read error permanent.
 */
#include "platform/audio/WavDecoder.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/audio/AudioFormat.hpp"

namespace kolva {

namespace {

constexpr std::uint16_t TAG_PCM = 1;
constexpr std::uint16_t PCM_BITS = 16;
constexpr std::uint32_t FRAME_BYTES = AUDIO_CHANNELS * PCM_BITS / 8;
/// Frames converted at a time by Read.
constexpr std::uint32_t BLOCK_FRAMES = 4096;
/// The longest sound decoded: its float samples stay under 2 GiB.
constexpr std::uint64_t MAX_FRAMES = (std::uint64_t{1} << 31) / (sizeof(float) * AUDIO_CHANNELS);

std::uint16_t U16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Low byte first whatever the host: 80 BB 00 00 gives 0x0000BB80, or 48000. Each byte is widened
// before its shift, as a top byte of 0x80 or more would not fit a signed int.
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool ReadBytes(std::ifstream& file, std::uint8_t* out, std::size_t size) {
  return static_cast<bool>(file.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(size)));
}

/// The fields of the "fmt " chunk the decoder looks at.
struct Format {
  std::uint16_t tag = 0;
  std::uint16_t channels = 0;
  std::uint32_t rate = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bits = 0;
};

/// One chunk's header: its four-letter id and the size of its body.
struct Chunk {
  char id[4] = {};
  std::uint32_t size = 0;
  // `id` has no terminating zero, so exactly four bytes are compared and `name` needs four
  // characters, which is why "fmt " ends in a space.
  bool Is(const char* name) const { return std::memcmp(id, name, 4) == 0; }
};

std::uint64_t FileSize(std::ifstream& file) {
  file.seekg(0, std::ios::end);
  // tellg gives -1 on failure; unclamped, that would become a huge size and let any data chunk
  // pass the truncation check in AcceptData.
  const auto size = static_cast<std::uint64_t>(std::max<std::streamoff>(file.tellg(), 0));
  file.seekg(0, std::ios::beg);
  return size;
}

bool ReadRiffHeader(std::ifstream& file, std::string& error) {
  std::uint8_t riff[12];
  if (!ReadBytes(file, riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0) {
    error = "it is not a RIFF WAVE file";
    return false;
  }
  return true;  // the RIFF size, often wrong in good files, is not checked
}

bool ReadChunkHeader(std::ifstream& file, Chunk& out) {
  std::uint8_t header[8];
  if (!ReadBytes(file, header, sizeof header)) {
    return false;
  }
  std::memcpy(out.id, header, 4);
  out.size = U32(header + 4);
  return true;
}

/// Moves past the rest of a chunk body of `size` bytes, `read` of them read,
/// and its pad byte when the size is odd.
void SkipChunk(std::ifstream& file, std::uint32_t size, std::uint32_t read = 0) {
  // A body of 18 bytes with 16 read moves on 2; one of 5 bytes with none read moves on 6, over the
  // pad. `read` must not exceed `size`, or the unsigned difference wraps.
  file.seekg(static_cast<std::streamoff>(size - read) + (size & 1u), std::ios::cur);
}

// Only the first 16 bytes are parsed; an extension after them is skipped, so the stream ends up on
// the next chunk header.
bool ReadFormat(std::ifstream& file, std::uint32_t size, Format& out, std::string& error) {
  std::uint8_t body[16];
  if (size < sizeof body || !ReadBytes(file, body, sizeof body)) {
    error = "its format chunk is cut short";
    return false;
  }
  out.tag = U16(body);
  out.channels = U16(body + 2);
  out.rate = U32(body + 4);
  out.blockAlign = U16(body + 12);
  out.bits = U16(body + 14);
  SkipChunk(file, size, sizeof body);
  return true;
}

/// Whether `format` is what the game plays: 16-bit PCM, two channels, at the
/// mixer's rate (the generated clips are written so).
bool CheckFormat(const Format& format, std::string& error) {
  if (format.tag != TAG_PCM || format.bits != PCM_BITS || format.channels != AUDIO_CHANNELS ||
      format.rate != static_cast<std::uint32_t>(AUDIO_SAMPLE_RATE)) {
    error = "it holds " + (format.tag == TAG_PCM ? std::string("PCM") : "format " + std::to_string(format.tag)) +
            " of " + std::to_string(format.bits) + " bits, " + std::to_string(format.channels) + " channel(s) at " +
            std::to_string(format.rate) + " Hz; the game plays WAV of 16-bit PCM, 2 channels at " +
            std::to_string(AUDIO_SAMPLE_RATE) + " Hz";
    return false;
  }
  if (format.blockAlign != FRAME_BYTES) {
    error = "its block size does not match its channels and bits";
    return false;
  }
  return true;
}

// On a big-endian host the file bytes 34 12 load as 0x3412 and are swapped to 0x1234. Going
// through unsigned keeps the right shift from smearing the sign bit.
std::int16_t ToHost(std::int16_t littleEndian) {
  if constexpr (std::endian::native == std::endian::little) {
    return littleEndian;
  } else {
    const auto raw = static_cast<std::uint16_t>(littleEndian);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((raw >> 8) | (raw << 8)));
  }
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
  const std::uint64_t fileSize = FileSize(m_File);
  if (!ReadRiffHeader(m_File, error)) {
    return false;
  }
  Format format;
  bool haveFormat = false;
  Chunk chunk;
  while (ReadChunkHeader(m_File, chunk)) {
    if (chunk.Is("fmt ")) {
      if (!ReadFormat(m_File, chunk.size, format, error)) {
        return false;
      }
      haveFormat = true;
    } else if (chunk.Is("data")) {
      if (!haveFormat) {
        error = "its sound data comes before its format";
        return false;
      }
      // Returns with the stream at the first sample, where ReadPcm16 starts; chunks after this one
      // are not looked at.
      return CheckFormat(format, error) && AcceptData(chunk.size, fileSize, error);
    } else {
      SkipChunk(m_File, chunk.size);
    }
  }
  error = haveFormat ? "it has no sound data" : "it has no format chunk";
  return false;
}

bool WavDecoder::AcceptData(std::uint32_t size, std::uint64_t fileSize, std::string& error) {
  // Kept in 64 bits, so adding a size near 4 GiB cannot wrap and slip past the check.
  const auto offset = static_cast<std::uint64_t>(m_File.tellg());
  if (offset + size > fileSize) {
    error = "the file ends before its sound data does (it is truncated)";
    return false;
  }
  // A trailing partial frame is dropped: 10 bytes hold 2 frames of 4 bytes. An empty chunk is
  // accepted as 0 frames.
  const std::uint64_t frames = size / FRAME_BYTES;
  if (frames > MAX_FRAMES) {
    error = "the sound is too long";
    return false;
  }
  m_FrameCount = static_cast<std::uint32_t>(frames);
  return true;
}

std::uint32_t WavDecoder::ReadPcm16(std::int16_t* out, std::uint32_t frames, std::string& error) {
  frames = std::min(frames, m_FrameCount - m_Position);
  if (m_Failed || frames == 0) {
    return 0;
  }
  // The file's bytes are the frames: read them straight into place.
  const std::size_t samples = static_cast<std::size_t>(frames) * AUDIO_CHANNELS;
  // The count was limited to what Open found, so a short read is a failure: it gives 0 frames and
  // leaves m_Position alone, though `out` may be partly overwritten.
  if (!m_File.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(samples * sizeof(std::int16_t)))) {
    m_Failed = true;
    error = "the file could not be read to its end";
    return 0;
  }
  std::transform(out, out + samples, out, ToHost);
  m_Position += frames;
  return frames;
}

std::uint32_t WavDecoder::Read(float* out, std::uint32_t frames, std::string& error) {
  m_Block.resize(static_cast<std::size_t>(BLOCK_FRAMES) * AUDIO_CHANNELS);
  std::uint32_t written = 0;
  // 10000 frames go through as 4096, 4096 and 1808. If a later block fails, the frames before it
  // are still returned, with `error` set.
  while (written < frames) {
    const std::uint32_t got = ReadPcm16(m_Block.data(), std::min(frames - written, BLOCK_FRAMES), error);
    if (got == 0) {
      break;
    }
    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
    std::transform(m_Block.begin(), m_Block.begin() + static_cast<std::ptrdiff_t>(got) * AUDIO_CHANNELS,
                   out + static_cast<std::size_t>(written) * AUDIO_CHANNELS,
                   [](std::int16_t sample) { return static_cast<float>(sample) / 32768.0f; });
    written += got;
  }
  return written;
}

}  // namespace kolva
