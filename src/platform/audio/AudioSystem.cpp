/*
 * Turns what game code asks for into mixer commands and keeps the records the mixer lacks: group
 * names and decibels, free voices, cached clips, and the clips each voice may still read. A
 * request goes through Submit into the mixer's queue, or into the backlog when that is full, and
 * acts when the mixer next renders. OnStep retries the backlog, renders one block when offline,
 * then lets go of clips whose plays have ended. The mixer holds only raw pointers to samples, so
 * clips stay referenced here until it reports that end.
 */
#include "platform/audio/AudioSystem.hpp"

#include <algorithm>

#include "platform/audio/AudioDevice.hpp"
#include "platform/audio/ClipDecoder.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"

namespace kolva {

// Offline rendering keeps the audio clock exactly on the simulation's clock.
static_assert(AudioSystem::OFFLINE_STEP_FRAMES * 60 == AUDIO_SAMPLE_RATE);
static_assert(Engine::FIXED_STEP == 1.0f / 60.0f);

AudioSystem::AudioSystem() : m_Mixer(std::make_unique<Mixer>()) {
  // A group's position here is its index in the mixer, so Master must come first to match
  // MASTER_GROUP. The 0 dB values agree with the unity gains the mixer starts with, so no command
  // is sent.
  m_Groups.push_back(Group{"Master", "MasterVol", 0.0f});
  m_Groups.push_back(Group{"Sound", "SoundVol", 0.0f});
  m_Groups.push_back(Group{"Music", "MusicVol", 0.0f});
  m_FreeVoices.reserve(Mixer::MAX_VOICES);
  // Filled from high to low because AcquireVoice takes from the back: voice 0 goes out first, then
  // 1.
  for (int i = Mixer::MAX_VOICES - 1; i >= 0; --i) {
    m_FreeVoices.push_back(i);
  }
  m_Scratch.resize(static_cast<std::size_t>(OFFLINE_STEP_FRAMES) * AUDIO_CHANNELS);
  m_VoiceClips.resize(Mixer::MAX_VOICES);
  m_VoicesHoldingClips.reserve(Mixer::MAX_VOICES);
  m_Backlog.reserve(256);
}

AudioSystem::~AudioSystem() {
  // The device goes first: its callback reads the mixer and the clips; then
  // the decoder, which writes into clips.
  m_Device.reset();
  m_Decoder.reset();
}

std::unique_ptr<AudioSystem> AudioSystem::CreateOffline() {
  return std::make_unique<AudioSystem>();
}

void AudioSystem::AttachDevice(std::unique_ptr<AudioDevice> device, Output output) {
  m_Device = std::move(device);
  // A null device falls back to offline rendering, whatever output was asked for.
  m_Output = m_Device != nullptr ? output : Output::Offline;
  m_DeviceExpected = false;
  if (m_Device != nullptr) {
    m_Device->Start();
  }
}

void AudioSystem::OnStep(Engine& /*engine*/) {
  FlushBacklog();
  if (m_Output == Output::Offline) {
    // Read before Render, which moves the clock on: after two offline steps this is 1600, the
    // first frame of the third block.
    const std::uint64_t first = m_Mixer->GetFramesRendered();
    m_Mixer->Render(m_Scratch.data(), OFFLINE_STEP_FRAMES);
    if (m_Listener) {
      m_Listener(m_Scratch.data(), OFFLINE_STEP_FRAMES, first);
    }
  }
  ReleaseEndedClips();
}

void AudioSystem::ReleaseEndedClips() {
  for (std::size_t i = 0; i < m_VoicesHoldingClips.size();) {
    const int voice = m_VoicesHoldingClips[i];
    VoiceClips& held = m_VoiceClips[static_cast<std::size_t>(voice)];
    // Only the end of the voice's latest play counts. If play 7 is queued behind play 5, an end
    // reported for 5 leaves the clips held, since the mixer has yet to read those of 7.
    if (!HasEnded(voice, held.lastSequence)) {
      ++i;
      continue;
    }
    // The last entry fills the gap, so i stays put to check it next. The voice must leave the list
    // before the loop below, or IsHeld would find its own clips and none would be unloaded.
    m_VoicesHoldingClips[i] = m_VoicesHoldingClips.back();
    m_VoicesHoldingClips.pop_back();
    for (const auto& clip : held.clips) {
      // A piece of music nobody plays gives its frames back; short sounds
      // stay decoded (they come again soon, and cost little).
      if (clip->GetFrameCount() > LONG_CLIP_FRAMES && !IsHeld(*clip)) {
        clip->Unload();
      }
    }
    held.clips.clear();  // keeps its capacity for the voice's next plays
  }
}

bool AudioSystem::SetGroupParameter(std::string_view parameter, float decibels) {
  for (std::size_t i = 0; i < m_Groups.size(); ++i) {
    if (m_Groups[i].parameter == parameter) {
      m_Groups[i].decibels = decibels;
      MixerCommand command;
      command.type = MixerCommand::Type::SetGroupGain;
      command.index = static_cast<std::uint16_t>(i);
      command.value = DecibelsToLinear(decibels);
      Submit(command);
      return true;
    }
  }
  Log::Error("[Audio] Unknown mixer parameter {0}", parameter);
  return false;
}

bool AudioSystem::GetGroupParameter(std::string_view parameter, float& decibels) const {
  for (const Group& group : m_Groups) {
    if (group.parameter == parameter) {
      decibels = group.decibels;
      return true;
    }
  }
  return false;
}

int AudioSystem::AddGroup(std::string name, std::string parameter) {
  if (FindGroup(name) >= 0) {
    Log::Error("[Audio] Mixer group {0} already exists", name);
    return -1;
  }
  if (m_Groups.size() >= static_cast<std::size_t>(Mixer::MAX_GROUPS)) {
    Log::Error("[Audio] No room for mixer group {0}", name);
    return -1;
  }
  m_Groups.push_back(Group{std::move(name), std::move(parameter), 0.0f});
  return static_cast<int>(m_Groups.size()) - 1;
}

int AudioSystem::FindGroup(std::string_view name) const {
  for (std::size_t i = 0; i < m_Groups.size(); ++i) {
    if (m_Groups[i].name == name) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

std::shared_ptr<const AudioClip> AudioSystem::LoadClip(const std::string& path) {
  const auto found = m_Clips.find(path);
  if (found != m_Clips.end()) {
    return found->second;
  }
  // The header only: a missing or broken file is one error now, at load,
  // and its sources stay silent; the frames wait until the clip plays.
  std::shared_ptr<const AudioClip> clip = AudioClip::FromFile(path);
  if (!clip->Open()) {
    clip = nullptr;
  }
  // A failed open is cached as nullptr too, so a later request for the path does not try the file
  // again.
  m_Clips.emplace(path, clip);
  return clip;
}

bool AudioSystem::PrepareToPlay(const std::shared_ptr<const AudioClip>& clip) {
  if (clip == nullptr || !clip->Open()) {
    return false;  // reported once by the clip
  }
  if (!IsAudible()) {
    return true;
  }
  // When a device is expected, decoding goes to the thread although output is still Offline, so a
  // long clip does not hold up the game thread.
  if (m_Output == Output::Offline && !m_DeviceExpected) {
    clip->Load();
  } else if (clip->BeginDecoding()) {
    if (m_Decoder == nullptr) {
      m_Decoder = std::make_unique<ClipDecoder>();
    }
    m_Decoder->Decode(clip);
  }
  return clip->GetState() != AudioClip::State::Failed;
}

void AudioSystem::WaitForDecoding() {
  if (m_Decoder != nullptr) {
    m_Decoder->WaitIdle();
  }
}

bool AudioSystem::IsHeld(const AudioClip& clip) const {
  for (const int voice : m_VoicesHoldingClips) {
    for (const auto& held : m_VoiceClips[static_cast<std::size_t>(voice)].clips) {
      if (held.get() == &clip) {
        return true;
      }
    }
  }
  return false;
}

int AudioSystem::AcquireVoice() {
  if (m_FreeVoices.empty()) {
    if (!m_ReportedNoVoice) {
      Log::Error("[Audio] All {0} voices are taken; further sources stay silent", Mixer::MAX_VOICES);
      m_ReportedNoVoice = true;
    }
    return -1;
  }
  const int voice = m_FreeVoices.back();
  m_FreeVoices.pop_back();
  return voice;
}

void AudioSystem::ReleaseVoice(int voice) {
  if (voice < 0 || voice >= Mixer::MAX_VOICES) {
    return;
  }
  MixerCommand command;
  command.type = MixerCommand::Type::Stop;
  command.index = static_cast<std::uint16_t>(voice);
  Submit(command);
  // The voice can be handed out again before the mixer has seen the Stop, because the next owner's
  // commands queue behind it. Its clips stay held until ReleaseEndedClips sees the end.
  m_FreeVoices.push_back(voice);
}

void AudioSystem::Submit(const MixerCommand& command, const std::shared_ptr<const AudioClip>& clip) {
  if (clip != nullptr && command.type == MixerCommand::Type::Play && command.index < Mixer::MAX_VOICES) {
    VoiceClips& held = m_VoiceClips[command.index];
    if (held.clips.empty()) {
      m_VoicesHoldingClips.push_back(command.index);
    }
    if (std::find(held.clips.begin(), held.clips.end(), clip) == held.clips.end()) {
      held.clips.push_back(clip);
    }
    held.lastSequence = command.sequence;
  }
  // Behind earlier waiting commands, so the mixer sees them in order.
  if (m_BacklogHead == m_Backlog.size() && m_Mixer->Push(command)) {
    // Reset only by a direct push, so one stretch of full queue logs one error however many
    // commands wait.
    m_ReportedQueueFull = false;
    return;
  }
  if (!m_ReportedQueueFull) {
    Log::Error("[Audio] The mixer's command queue is full; commands wait for the next steps");
    m_ReportedQueueFull = true;
  }
  m_Backlog.push_back(command);
}

void AudioSystem::FlushBacklog() {
  // Stops at the first refusal to keep the order. Entries already handed over stay in the vector
  // until it is drained: with 10 waiting and 4 taken, the head is 4 and the next flush goes on
  // from there.
  while (m_BacklogHead < m_Backlog.size() && m_Mixer->Push(m_Backlog[m_BacklogHead])) {
    ++m_BacklogHead;
  }
  if (m_BacklogHead == m_Backlog.size()) {
    m_Backlog.clear();  // keeps its capacity
    m_BacklogHead = 0;
  }
}

}  // namespace kolva
