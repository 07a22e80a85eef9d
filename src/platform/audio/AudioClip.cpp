#include "platform/audio/AudioClip.hpp"

#include <SDL.h>

#include <cstring>
#include <limits>
#include <memory>

#include "platform/audio/AudioFormat.hpp"
#include "platform/io/Log.hpp"

namespace kolva {

namespace {

/// Frees what SDL_LoadWAV_RW handed out on every path.
struct WavBuffer final {
  Uint8* data = nullptr;
  Uint32 length = 0;
  WavBuffer() = default;
  WavBuffer(const WavBuffer&) = delete;
  WavBuffer& operator=(const WavBuffer&) = delete;
  ~WavBuffer() { SDL_FreeWAV(data); }
};

std::shared_ptr<const AudioClip> Fail(const std::string& path, const char* reason) {
  Log::Error("[Audio] Cannot load sound file {0}: {1}", path, reason);
  return nullptr;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> interleavedStereo)
    : m_Name(std::move(name)), m_Samples(std::move(interleavedStereo)) {
  if (m_Samples.size() % 2 != 0) {
    m_Samples.pop_back();
  }
}

double AudioClip::GetLength() const {
  return static_cast<double>(GetFrameCount()) / static_cast<double>(AUDIO_SAMPLE_RATE);
}

std::shared_ptr<const AudioClip> AudioClip::LoadWav(const std::string& path) {
  // A file whose chunks end early is an error, not a shorter sound; the size
  // in the RIFF header is often wrong in otherwise good files, so it is not.
  SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");

  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (file == nullptr) {
    return Fail(path, "the file cannot be opened");
  }
  SDL_AudioSpec wavFormat{};
  WavBuffer wav;
  if (SDL_LoadWAV_RW(file, 1, &wavFormat, &wav.data, &wav.length) == nullptr) {
    return Fail(path, SDL_GetError());
  }
  if (wavFormat.channels == 0 || wavFormat.freq <= 0) {
    return Fail(path, "no channels or no sample rate");
  }

  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_F32SYS, AUDIO_CHANNELS,
                        AUDIO_SAMPLE_RATE) < 0) {
    return Fail(path, SDL_GetError());
  }
  const std::size_t frameBytes = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(wavFormat.format) / 8) * wavFormat.channels;
  const std::size_t inputBytes = wav.length - wav.length % frameBytes;
  if (static_cast<double>(inputBytes) * cvt.len_mult > static_cast<double>(std::numeric_limits<int>::max())) {
    return Fail(path, "the sound is too long");
  }
  // Converted in place inside the clip's own sample vector, then cut to the
  // converted length: one buffer and one copy of the file's data per clip.
  const std::size_t workBytes = inputBytes * static_cast<std::size_t>(cvt.len_mult);
  std::vector<float> samples(workBytes / sizeof(float) + 1);
  auto* work = reinterpret_cast<Uint8*>(samples.data());
  if (inputBytes > 0) {
    std::memcpy(work, wav.data, inputBytes);
  }
  cvt.buf = work;
  cvt.len = static_cast<int>(inputBytes);
  if (cvt.needed != 0 && inputBytes > 0 && SDL_ConvertAudio(&cvt) < 0) {
    return Fail(path, SDL_GetError());
  }
  const std::size_t outputBytes = cvt.needed != 0 ? static_cast<std::size_t>(cvt.len_cvt) : inputBytes;
  samples.resize(outputBytes / sizeof(float));
  return std::make_shared<const AudioClip>(path, std::move(samples));
}

}  // namespace kolva
