/*
 * Checks the stream in Open, then decodes it on demand through stb_vorbis. Both read methods take
 * the same path: Wanted limits the request, stb_vorbis fills the buffer, SpreadMono widens a mono
 * result, and Advance moves the position and spots an early end. A short read sets m_Failed, after
 * which Wanted gives 0.
 */
#include "platform/audio/VorbisDecoder.hpp"

#include <algorithm>

#include "platform/audio/AudioFormat.hpp"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace kolva {

VorbisDecoder::~VorbisDecoder() {
  if (m_File != nullptr) {
    stb_vorbis_close(m_File);
  }
}

bool VorbisDecoder::Open(const std::string& path, std::string& error) {
  int code = 0;
  m_File = stb_vorbis_open_filename(path.c_str(), &code, nullptr);
  if (m_File == nullptr) {
    error = code == VORBIS_file_open_failure ? "it cannot be opened" : "it is not a readable Ogg Vorbis file";
    return false;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(m_File);
  if (info.sample_rate != AUDIO_SAMPLE_RATE) {
    error = "it is at " + std::to_string(info.sample_rate) + " Hz; the game plays Ogg Vorbis at " +
            std::to_string(AUDIO_SAMPLE_RATE) + " Hz";
    return false;
  }
  if (info.channels < 1 || info.channels > 2) {
    error = "it has " + std::to_string(info.channels) + " channels; the game plays mono or stereo";
    return false;
  }
  const unsigned int frames = stb_vorbis_stream_length_in_samples(m_File);
  if (frames == 0) {
    error = "it holds no sound";
    return false;
  }
  // Set only once the checks above have passed: after a refused first Open the count stays 0, so
  // Wanted gives 0 even if m_File is open.
  m_Frames = frames;
  m_Mono = info.channels == 1;
  return true;
}

std::uint32_t VorbisDecoder::Wanted(std::uint32_t frames) const {
  return m_Failed || m_File == nullptr ? 0 : std::min(frames, m_Frames - m_Position);
}

// Frames that did arrive still count: 600 of 1000 wanted returns 600 with `error` set, and the
// next read returns 0.
std::uint32_t VorbisDecoder::Advance(std::uint32_t got, std::uint32_t wanted, std::string& error) {
  m_Position += got;
  if (got < wanted) {
    m_Failed = true;
    error = "its sound data ends early";
  }
  return got;
}

namespace {

/// `frames` mono samples at the start of `out` spread to both sides, from
/// the last one back so none is overwritten before it is read.
template <typename T>
void SpreadMono(T* out, std::uint32_t frames) {
  // Samples a, b become a, a, b, b: i = 1 fills slots 3 and 2, then i = 0 fills 1 and 0.
  for (std::uint32_t i = frames; i-- > 0;) {
    out[2 * i + 1] = out[i];
    out[2 * i] = out[i];
  }
}

}  // namespace

std::uint32_t VorbisDecoder::Read(float* out, std::uint32_t frames, std::string& error) {
  const std::uint32_t wanted = Wanted(frames);
  if (wanted == 0) {
    return 0;
  }
  const int channels = m_Mono ? 1 : AUDIO_CHANNELS;
  // The last argument counts floats, while the result counts frames: 1000 stereo frames ask for
  // 2000. Mono takes one float a frame, leaving the second half of the range for SpreadMono to
  // fill.
  const int got = stb_vorbis_get_samples_float_interleaved(m_File, channels, out, static_cast<int>(wanted) * channels);
  const auto read = static_cast<std::uint32_t>(std::max(got, 0));
  if (m_Mono) {
    SpreadMono(out, read);
  }
  return Advance(read, wanted, error);
}

std::uint32_t VorbisDecoder::ReadPcm16(std::int16_t* out, std::uint32_t frames, std::string& error) {
  const std::uint32_t wanted = Wanted(frames);
  if (wanted == 0) {
    return 0;
  }
  const int channels = m_Mono ? 1 : AUDIO_CHANNELS;
  const int got = stb_vorbis_get_samples_short_interleaved(m_File, channels, out, static_cast<int>(wanted) * channels);
  const auto read = static_cast<std::uint32_t>(std::max(got, 0));
  if (m_Mono) {
    SpreadMono(out, read);
  }
  return Advance(read, wanted, error);
}

}  // namespace kolva
