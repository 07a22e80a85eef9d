/*
 * Plays a clip through one mixer voice by submitting commands to the AudioSystem. The voice is
 * acquired when a start first needs it and kept until OnDestroy; before that the setters only
 * store their values, which the Play command then carries. Both ways of playing meet in StartAt,
 * which takes a new sequence number that IsPlaying later uses to ask whether that start has ended.
 */
#include "platform/audio/AudioSource.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/scene/GameObject.hpp"

namespace kolva {

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  // Setting the same clip again leaves it playing; another clip stops the sound and waits for the
  // next Play.
  if (clip == m_Clip) {
    return;
  }
  Stop();
  m_Clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  // NaN is handled apart because clamping would not remove it. A volume of 1.7 becomes 1.
  volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  if (volume == m_Volume) {
    return;
  }
  m_Volume = volume;
  AudioSystem* system = VoiceSystem();
  if (system != nullptr) {
    MixerCommand command = VoiceCommand(MixerCommand::Type::SetVolume);
    command.value = m_Volume;
    system->Submit(command);
  }
}

void AudioSource::SetLoop(bool loop) {
  if (loop == m_Loop) {
    return;
  }
  m_Loop = loop;
  AudioSystem* system = VoiceSystem();
  if (system != nullptr) {
    MixerCommand command = VoiceCommand(MixerCommand::Type::SetLoop);
    command.flag = m_Loop;
    system->Submit(command);
  }
}

void AudioSource::SetOutputGroup(std::string group) {
  m_Group = std::move(group);
  // Makes PrepareVoice look the new name up, at once if there is a voice and otherwise at the next
  // start.
  m_GroupResolved = false;
  AudioSystem* system = VoiceSystem();
  if (system != nullptr && PrepareVoice(*system)) {
    MixerCommand command = VoiceCommand(MixerCommand::Type::SetGroup);
    command.group = static_cast<std::uint16_t>(m_GroupIndex);
    system->Submit(command);
  }
}

void AudioSource::Play() {
  StartAt(MixerCommand::START_NOW);
}

void AudioSource::PlayScheduled(double time) {
  // A time of 1.5 s becomes frame 72000 of the audio clock.
  StartAt(AudioTimeToFrame(time));
}

void AudioSource::StartAt(std::int64_t startFrame) {
  if (!IsActiveAndEnabled()) {
    Log::Error("[Audio] {0} cannot play while it is inactive", GetGameObject().GetName());
    return;
  }
  AudioSystem* system = FindSystem();
  // The clip is prepared before the voice, so a clip that cannot play does not take one.
  if (system == nullptr || m_Clip == nullptr || !system->PrepareToPlay(m_Clip) || !PrepareVoice(*system)) {
    return;
  }
  m_Sequence = system->NextSequence();
  m_Playing = true;
  MixerCommand command = VoiceCommand(MixerCommand::Type::Play);
  command.group = static_cast<std::uint16_t>(m_GroupIndex);
  command.flag = m_Loop;
  command.value = m_Volume;
  command.sequence = m_Sequence;
  command.clip = &m_Clip->GetData();
  command.frameCount = m_Clip->GetFrameCount();
  command.startFrame = startFrame;
  // The command holds only a raw pointer to the samples, so the shared pointer goes along for the
  // system to keep the clip alive.
  system->Submit(command, m_Clip);
}

void AudioSource::Stop() {
  const bool wasPlaying = m_Playing;
  m_Playing = false;
  AudioSystem* system = wasPlaying ? VoiceSystem() : nullptr;
  if (system != nullptr) {
    // Only the sound ends; the voice stays with this source for the next start.
    system->Submit(VoiceCommand(MixerCommand::Type::Stop));
  }
}

bool AudioSource::IsPlaying() const {
  if (!m_Playing) {
    return false;
  }
  const AudioSystem* system = FindSystem();
  // m_Playing stays true when a clip runs out by itself, so the system is asked about the latest
  // start.
  return system != nullptr && !system->HasEnded(m_Voice, m_Sequence);
}

void AudioSource::Start() {
  if (m_PlayOnStart) {
    Play();
  }
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  AudioSystem* system = VoiceSystem();
  if (system != nullptr) {
    system->ReleaseVoice(m_Voice);
  }
  // Back to no voice, so later setter calls submit nothing.
  m_Voice = -1;
  m_Playing = false;
}

AudioSystem* AudioSource::FindSystem() const {
  return GetEngine().FindSystem<AudioSystem>();
}

AudioSystem* AudioSource::VoiceSystem() const {
  return m_Voice >= 0 ? FindSystem() : nullptr;
}

MixerCommand AudioSource::VoiceCommand(MixerCommand::Type type) const {
  MixerCommand command;
  command.type = type;
  command.index = static_cast<std::uint16_t>(m_Voice);
  return command;
}

bool AudioSource::PrepareVoice(AudioSystem& system) {
  if (!m_GroupResolved) {
    // Set before the lookup, so an unknown name is logged once and Master is then kept until the
    // group is set again.
    m_GroupResolved = true;
    m_GroupIndex = m_Group.empty() ? Mixer::MASTER_GROUP : system.FindGroup(m_Group);
    if (m_GroupIndex < 0) {
      Log::Error("[Audio] {0}: unknown mixer group {1}, playing through Master", GetGameObject().GetName(), m_Group);
      m_GroupIndex = Mixer::MASTER_GROUP;
    }
  }
  // A negative result means no voice was to be had; the index stays negative and the next start
  // asks again.
  if (m_Voice < 0) {
    m_Voice = system.AcquireVoice();
  }
  return m_Voice >= 0;
}

}  // namespace kolva
