/*
 * Open picks a decoder from the file name, and the later calls forward to whichever one exists.
 * Both pointers are cleared before one is made, so at most one is set at a time. Before Open, the
 * frame count and both reads give 0.
 */
#include "platform/audio/SoundFileDecoder.hpp"

#include <cctype>

#include "platform/audio/VorbisDecoder.hpp"
#include "platform/audio/WavDecoder.hpp"

namespace kolva {

// Defined here, where both decoders are complete types, because unique_ptr needs that to delete
// them.
SoundFileDecoder::SoundFileDecoder() = default;
SoundFileDecoder::~SoundFileDecoder() = default;

bool SoundFileDecoder::IsOgg(const std::string& path) {
  constexpr const char* OGG = ".ogg";
  if (path.size() < 4) {
    return false;
  }
  for (std::size_t i = 0; i < 4; ++i) {
    // tolower is undefined for negative values other than EOF, and a char of a non-ASCII name may
    // be negative, hence the cast.
    if (std::tolower(static_cast<unsigned char>(path[path.size() - 4 + i])) != OGG[i]) {
      return false;
    }
  }
  return true;
}

bool SoundFileDecoder::Open(const std::string& path, std::string& error) {
  m_Wav.reset();
  m_Vorbis.reset();
  if (IsOgg(path)) {
    m_Vorbis = std::make_unique<VorbisDecoder>();
    return m_Vorbis->Open(path, error);
  }
  m_Wav = std::make_unique<WavDecoder>();
  return m_Wav->Open(path, error);
}

std::uint32_t SoundFileDecoder::GetFrameCount() const {
  if (m_Vorbis != nullptr) {
    return m_Vorbis->GetFrameCount();
  }
  return m_Wav != nullptr ? m_Wav->GetFrameCount() : 0;
}

std::uint32_t SoundFileDecoder::Read(float* out, std::uint32_t frames, std::string& error) {
  if (m_Vorbis != nullptr) {
    return m_Vorbis->Read(out, frames, error);
  }
  return m_Wav != nullptr ? m_Wav->Read(out, frames, error) : 0;
}

std::uint32_t SoundFileDecoder::ReadPcm16(std::int16_t* out, std::uint32_t frames, std::string& error) {
  if (m_Vorbis != nullptr) {
    return m_Vorbis->ReadPcm16(out, frames, error);
  }
  return m_Wav != nullptr ? m_Wav->ReadPcm16(out, frames, error) : 0;
}

}  // namespace kolva
