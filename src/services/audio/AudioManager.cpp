/*
 * Plays sounds and music by id through handles to sources and tracks that live on other objects,
 * checking each handle before use. Init fills the id maps and sets both volumes; before it the
 * maps are empty, so play requests do nothing. A music change runs through StopMusic, whose
 * callback starts the next track, and m_MusicRequest tells that callback whether it is still
 * wanted.
 */
#include "services/audio/AudioManager.hpp"

#include <utility>

#include "platform/audio/AudioSystem.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "services/SettingsManager.hpp"

namespace kolva {

AudioManager::AudioManager(std::vector<SoundDatabaseEntry> soundEntries, std::vector<MusicDatabaseEntry> musicEntries)
    : m_SoundEntries(std::move(soundEntries)), m_MusicEntries(std::move(musicEntries)) {}

void AudioManager::Init(const SettingsManager& settings) {
  BuildMaps();
  // Read and applied one after the other: a broken value is reported in the
  // order the volumes are set up.
  ChangeMusicVolumeLevel(settings.LoadIntSetting(MUSIC_SETTING, MIN_VOLUME_LEVEL, MAX_VOLUME_LEVEL));
  ChangeSoundVolumeLevel(settings.LoadIntSetting(SOUND_SETTING, MIN_VOLUME_LEVEL, MAX_VOLUME_LEVEL));
}

void AudioManager::Init(int musicLevel, int soundLevel) {
  BuildMaps();
  ChangeMusicVolumeLevel(musicLevel);
  ChangeSoundVolumeLevel(soundLevel);
}

// Rebuilds both maps from the entry lists, which are kept. Clearing first means a second Init does
// not report its own earlier entries as duplicates.
void AudioManager::BuildMaps() {
  // A second entry for an id is reported and replaces the first.
  m_Sounds.clear();
  for (const auto& entry : m_SoundEntries) {
    if (m_Sounds.count(entry.SoundID) != 0) {
      Log::Error("Sound Database Duplicated entry: {0}", ToString(entry.SoundID));
    }
    m_Sounds[entry.SoundID] = entry.AudioSourceVariants;
  }
  m_Music.clear();
  for (const auto& entry : m_MusicEntries) {
    if (m_Music.count(entry.MusicID) != 0) {
      Log::Error("Music Database Duplicated entry: {0}", ToString(entry.MusicID));
    }
    m_Music[entry.MusicID] = entry.Track;
  }
}

void AudioManager::PlaySound(ESound sound) {
  const auto found = m_Sounds.find(sound);
  // The empty check also keeps the random pick below from running on a range with no values.
  if (found == m_Sounds.end() || found->second.empty()) {
    return;
  }
  const auto& variants = found->second;
  for (const auto& variant : variants) {
    if (AudioSource* source = variant.Get(); source != nullptr && source->IsPlaying()) {
      source->Stop();
    }
  }
  // The index is used unchecked, which relies on Range leaving out its upper bound: three variants
  // give 0 to 2.
  const int index = GetEngine().GetRandom().Range(0, static_cast<int>(variants.size()));
  AudioSource* chosen = variants[static_cast<size_t>(index)].Get();
  if (chosen == nullptr) {
    return;
  }
  // Debug rather than info: this runs during play, where info lines are kept out.
  Log::Debug("[Audio] Playing {0}", chosen->GetGameObject().GetName());
  chosen->Play();
}

std::shared_ptr<const AudioClip> AudioManager::LoadClip(const std::string& file) const {
  AudioSystem* system = GetEngine().FindSystem<AudioSystem>();
  if (system == nullptr || m_ClipDir.empty() || file.empty()) {
    return nullptr;
  }
  return system->LoadClip(m_ClipDir + "/" + file);
}

void AudioManager::StopSound(ESound sound) {
  const auto found = m_Sounds.find(sound);
  if (found == m_Sounds.end()) {
    return;
  }
  for (const auto& variant : found->second) {
    if (AudioSource* source = variant.Get(); source != nullptr && source->IsPlaying()) {
      source->Stop();
    }
  }
}

void AudioManager::PlayMusic(EMusic music) {
  // An unknown id returns before the request number is raised, so it does not cancel a start that
  // is still waiting.
  const auto found = m_Music.find(music);
  if (found == m_Music.end() || found->second.Get() == nullptr) {
    return;
  }
  const Handle<MusicTrack> track = found->second;
  // The callback may run after the fade, when this component could be gone, so it holds handles
  // and looks them up again.
  const Handle<AudioManager> self(*this);
  // If request 2 arrives during the fade begun by request 1, the old track no longer counts as
  // playing and 2 starts at once. When the fade ends, the callback of 1 finds the number at 2 and
  // returns.
  const unsigned request = ++m_MusicRequest;
  StopMusic(MUSIC_SWITCH_FADE, [self, track, request] {
    AudioManager* manager = self.Get();
    MusicTrack* next = track.Get();
    if (manager == nullptr || next == nullptr || manager->m_MusicRequest != request) {
      return;
    }
    // Set only when the new track starts, so during a fade the outgoing track is still the current
    // one.
    manager->m_CurrentMusic = track;
    next->Play();
  });
}

void AudioManager::StopMusic(float fadeTime, std::function<void()> onStopCallback) {
  if (MusicTrack* current = m_CurrentMusic.Get(); current != nullptr && current->IsPlaying()) {
    current->Stop(fadeTime, std::move(onStopCallback));
    return;
  }
  if (onStopCallback) {
    onStopCallback();
  }
}

bool AudioManager::IsMusicPlaying() const {
  const MusicTrack* current = m_CurrentMusic.Get();
  return current != nullptr && current->IsPlaying();
}

// Level 10 gives 0 dB and level 1 gives -36 dB. Level 0 needs its own case, as the formula would
// give -40 dB, which is not silence.
float AudioManager::LevelToDecibels(int lvl) {
  if (lvl == 0) {
    return -80.0f;
  }
  return static_cast<float>(4 * lvl) + -40.0f;
}

void AudioManager::SetParameter(const char* parameter, int lvl) {
  // Without an audio system the level is dropped, not remembered for later.
  if (AudioSystem* system = GetEngine().FindSystem<AudioSystem>()) {
    system->SetGroupParameter(parameter, LevelToDecibels(lvl));
  }
}

void AudioManager::ChangeSoundVolumeLevel(int lvl) {
  SetParameter(PARAM_SOUND, lvl);
}

void AudioManager::ChangeMusicVolumeLevel(int lvl) {
  SetParameter(PARAM_MUSIC, lvl);
}

}  // namespace kolva
