/*
 * Carries a sound from samples or a file to frames the mixer can read while they are still being
 * decoded. File clips move through the states in order, Open, BeginDecoding, then repeated
 * DecodeBlock, and Load runs the whole chain at once. The threads meet in two atomics: the state
 * hands over the decoder and storage, and framesReady tells how many frames may be read. Both are
 * stored after the data they announce.
 */
#include "platform/audio/AudioClip.hpp"

#include <algorithm>
#include <thread>

#include "platform/audio/AudioFormat.hpp"
#include "platform/audio/SoundFileDecoder.hpp"
#include "platform/io/Log.hpp"

namespace kolva {

AudioClip::AudioClip(std::string name, std::vector<float> interleavedStereo)
    : m_Name(std::move(name)), m_Floats(std::move(interleavedStereo)) {
  // Five samples become four, thus two frames; the trim comes before the pointer and frame count
  // are taken.
  if (m_Floats.size() % 2 != 0) {
    m_Floats.pop_back();
  }
  m_Data.f32 = m_Floats.data();
  m_Data.frameCount = static_cast<std::uint32_t>(m_Floats.size() / 2);
  m_Data.framesReady.store(m_Data.frameCount, std::memory_order_release);
  m_State.store(State::Decoded, std::memory_order_release);
}

AudioClip::AudioClip(std::string path, bool fromFile) : m_Name(std::move(path)), m_FromFile(fromFile) {}

// Defined here because the header only forward-declares SoundFileDecoder, and unique_ptr needs the
// complete type to delete it.
AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::FromFile(std::string path) {
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(path), true));
}

std::shared_ptr<const AudioClip> AudioClip::LoadFile(const std::string& path) {
  std::shared_ptr<AudioClip> clip = FromFile(path);
  return clip->Load() ? clip : nullptr;
}

bool AudioClip::CheckFile(const std::string& path, std::string& error) {
  SoundFileDecoder decoder;
  if (!decoder.Open(path, error)) {
    return false;
  }
  // Room for 4096 stereo frames, the most each Read below asks for.
  std::vector<float> block(8192);
  std::uint32_t frames = 0;
  while (const std::uint32_t got = decoder.Read(block.data(), 4096, error)) {
    frames += got;
  }
  if (frames != decoder.GetFrameCount()) {
    if (error.empty()) {
      error = "its sound data ends early";
    }
    return false;
  }
  return true;
}

double AudioClip::GetLength() const {
  return static_cast<double>(GetFrameCount()) / static_cast<double>(AUDIO_SAMPLE_RATE);
}

float AudioClip::GetSample(std::uint32_t index) const {
  // Index 7 belongs to frame 3, so it is readable once four frames are ready. The acquire pairs
  // with the release in DecodeBlock.
  if (index / 2 >= m_Data.framesReady.load(std::memory_order_acquire)) {
    return 0.0f;
  }
  if (m_Data.f32 != nullptr) {
    return m_Data.f32[index];
  }
  return m_Data.s16 != nullptr ? static_cast<float>(m_Data.s16[index]) / 32768.0f : 0.0f;
}

std::size_t AudioClip::GetDecodedBytes() const {
  if (m_Data.f32 != nullptr) {
    return m_Floats.size() * sizeof(float);
  }
  // Counts the whole storage as soon as BeginDecoding has made it, however few frames are decoded:
  // 48000 frames give 192000 bytes.
  return m_Data.s16 != nullptr ? static_cast<std::size_t>(m_Data.frameCount) * AUDIO_CHANNELS * sizeof(std::int16_t)
                               : 0;
}

// Failed is final: Open refuses the clip from then on, and Unload leaves that state alone.
void AudioClip::Fail(const std::string& reason) const {
  m_State.store(State::Failed, std::memory_order_release);
  const std::lock_guard<std::mutex> lock(m_ReportLock);
  if (!m_Reported) {
    m_Reported = true;
    Log::Error("[Audio] Cannot load sound file {0}: {1}", m_Name, reason);
  }
}

bool AudioClip::Open() const {
  const State state = GetState();
  if (state != State::Unopened) {
    return state != State::Failed;
  }
  SoundFileDecoder decoder;  // the header only; the file is closed again
  std::string error;
  if (!decoder.Open(m_Name, error)) {
    Fail(error);
    return false;
  }
  m_Data.frameCount = decoder.GetFrameCount();
  m_State.store(State::Opened, std::memory_order_release);
  return true;
}

bool AudioClip::BeginDecoding() const {
  if (!Open() || GetState() != State::Opened) {
    return false;
  }
  auto decoder = std::make_unique<SoundFileDecoder>();
  std::string error;
  // The storage is sized from the length found by Open, so a file whose length now differs is
  // refused.
  if (!decoder->Open(m_Name, error) || decoder->GetFrameCount() != m_Data.frameCount) {
    Fail(error.empty() ? std::string("the file changed since it was first read") : error);
    return false;
  }
  m_Decoder = std::move(decoder);
  // Not zero-filled (new[] of a plain type, not make_unique): every page is
  // written once, by the decoder.
  m_Decoded.reset(new std::int16_t[static_cast<std::size_t>(m_Data.frameCount) * AUDIO_CHANNELS]);
  m_Data.s16 = m_Decoded.get();
  m_Data.framesReady.store(0, std::memory_order_release);
  // Stored last, so a decoding thread that sees Decoding also sees the decoder and the storage.
  m_State.store(State::Decoding, std::memory_order_release);
  return true;
}

bool AudioClip::DecodeBlock(std::uint32_t frames) const {
  if (GetState() != State::Decoding || m_Decoder == nullptr) {
    return false;
  }
  const std::uint32_t done = m_Data.framesReady.load(std::memory_order_relaxed);
  // With 100000 frames in all and 65536 done, a request for 65536 shrinks to 34464, which keeps
  // the write inside the storage.
  frames = std::min(frames, m_Data.frameCount - done);
  std::string error;
  const std::uint32_t got =
      frames > 0
          ? m_Decoder->ReadPcm16(m_Decoded.get() + static_cast<std::size_t>(done) * AUDIO_CHANNELS, frames, error)
          : 0;
  if (got > 0) {
    m_Data.framesReady.store(done + got, std::memory_order_release);
  }
  // Tested before the zero-read case, so a clip of zero frames ends as Decoded, not as a failure.
  if (done + got >= m_Data.frameCount) {
    // The decoder goes before the state changes: once Decoded is visible, the main thread may
    // unload the clip and install a new decoder.
    m_Decoder.reset();  // the file is closed once read
    m_State.store(State::Decoded, std::memory_order_release);
    return false;
  }
  if (got == 0) {
    // The file changed since it was opened: what is decoded plays, the rest is silent.
    m_Decoder.reset();
    Fail(error.empty() ? std::string("its sound data ends early") : error);
    return false;
  }
  return true;
}

bool AudioClip::Load() const {
  if (BeginDecoding()) {
    while (DecodeBlock(1u << 16)) {
    }
  }
  while (GetState() == State::Decoding) {
    std::this_thread::yield();  // the decoding thread has it: it is quick
  }
  return GetState() == State::Decoded;
}

void AudioClip::Unload() const {
  if (!m_FromFile || GetState() != State::Decoded) {
    return;
  }
  m_Data.framesReady.store(0, std::memory_order_release);
  m_Data.s16 = nullptr;
  m_Decoded.reset();
  // The frame count is kept, so the length stays known while the clip is unloaded.
  m_State.store(State::Unopened, std::memory_order_release);  // opened again when next needed
}

}  // namespace kolva
