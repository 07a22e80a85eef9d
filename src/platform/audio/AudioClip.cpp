#include "platform/audio/AudioClip.hpp"

#include "platform/audio/AudioFormat.hpp"
#include "platform/audio/WavDecoder.hpp"
#include "platform/io/Log.hpp"

namespace kolva {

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
  WavDecoder decoder;
  std::string error;
  if (!decoder.Open(path, error)) {
    Log::Error("[Audio] Cannot load sound file {0}: {1}", path, error);
    return nullptr;
  }
  std::vector<float> samples(static_cast<std::size_t>(decoder.GetFrameCount()) * AUDIO_CHANNELS);
  if (decoder.Read(samples.data(), decoder.GetFrameCount(), error) != decoder.GetFrameCount()) {
    Log::Error("[Audio] Cannot load sound file {0}: {1}", path, error);
    return nullptr;
  }
  return std::make_shared<const AudioClip>(path, std::move(samples));
}

}  // namespace kolva
