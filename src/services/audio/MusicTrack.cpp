/*
 * Keeps a clip looping on the beat by booking two audio sources in turn against the audio clock.
 * Start pairs the base source with a second one, Play sets the time of the first segment, and each
 * Update books at most one segment and moves that time on. Stopping fades the sources through
 * tweens; the waiting callbacks are kept per source in m_StopCallbacks, so Play or a later stop
 * can still reach them when it ends a fade early.
 */
#include "services/audio/MusicTrack.hpp"

#include <utility>

#include "platform/audio/AudioSystem.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/tween/TweenManager.hpp"

namespace kolva {

MusicTrack::MusicTrack(Handle<AudioSource> baseSource, int bpm, int beatsPerSegment)
    : m_BaseAudioSource(std::move(baseSource)), m_BPM(bpm), m_BeatsPerSegment(beatsPerSegment) {}

float MusicTrack::GetSegmentLength() const {
  // At 120 BPM a beat lasts 0.5 s, so 16 beats give 8 s. The tempo must not be zero.
  return (60.0f / static_cast<float>(m_BPM)) * static_cast<float>(m_BeatsPerSegment);
}

AudioSource* MusicTrack::GetAudioSource(int index) const {
  return index == 0 || index == 1 ? m_AudioSources[static_cast<size_t>(index)].Get() : nullptr;
}

double MusicTrack::AudioNow() const {
  const AudioSystem* system = GetEngine().FindSystem<AudioSystem>();
  return system != nullptr ? system->GetAudioTime() : 0.0;
}

void MusicTrack::Start() {
  m_AudioSources[0] = m_BaseAudioSource;
  AudioSource& second = GetGameObject().AddComponent<AudioSource>();
  if (const AudioSource* base = m_BaseAudioSource.Get()) {
    second.SetClip(base->GetClip());
    second.SetVolume(base->GetVolume());
    second.SetOutputGroup(base->GetOutputGroup());
  }
  second.SetPlayOnStart(false);
  m_AudioSources[1] = Handle<AudioSource>(second);
}

void MusicTrack::Play() {
  m_NextEventTime = AudioNow();
  m_IsPlaying = true;
  m_Flip = 0;
  for (const auto& source : m_AudioSources) {
    if (AudioSource* s = source.Get()) {
      // A finished fade leaves the volume at 0, so without this a restarted track would be silent.
      s->SetVolume(1.0f);
    }
  }
  // A stop still fading out ends now rather than later over the new loop.
  // Its callbacks run last: they may start or stop this track again.
  std::array<std::function<void()>, 2> callbacks;
  for (size_t flip = 0; flip < m_Fades.size(); ++flip) {
    if (!m_Fades[flip].IsActive()) {
      continue;
    }
    m_Fades[flip].Kill();
    if (AudioSource* s = m_AudioSources[flip].Get()) {
      s->Stop();
    }
    callbacks[flip] = std::exchange(m_StopCallbacks[flip], nullptr);
  }
  for (auto& callback : callbacks) {
    if (callback) {
      callback();
    }
  }
}

void MusicTrack::Update() {
  if (!m_IsPlaying) {
    return;
  }
  const double now = AudioNow();
  if (m_NextEventTime < now + LOOK_AHEAD) {
    if (AudioSource* source = m_AudioSources[static_cast<size_t>(m_Flip)].Get()) {
      source->PlayScheduled(m_NextEventTime);
    }
    // Stepping from the booked time rather than from now keeps late updates from shifting the
    // beat. With 8 s segments and Play at 10, source 0 starts at 10, source 1 is booked for 18
    // once the clock passes 17, and source 0 returns at 26.
    m_NextEventTime += static_cast<double>(GetSegmentLength());
    m_Flip = 1 - m_Flip;
  }
}

void MusicTrack::Stop(float fadeTime, std::function<void()> onStopCallback) {
  // Taken before any callback runs, since a callback that calls Play resets m_Flip, and the second
  // call could then hit the same source again.
  const int flip = m_Flip;
  m_IsPlaying = false;
  Stop(flip, fadeTime, onStopCallback);
  Stop(1 - flip, fadeTime, std::move(onStopCallback));
}

void MusicTrack::Stop(int flip, float fadeTime, std::function<void()> onStopCallback) {
  const Handle<AudioSource> handle = flip == 0 || flip == 1 ? m_AudioSources[static_cast<size_t>(flip)] : nullptr;
  AudioSource* source = handle.Get();
  if (source == nullptr) {
    if (onStopCallback) {
      onStopCallback();
    }
    return;
  }
  TweenManager* tweens = GetEngine().FindSystem<TweenManager>();
  if (tweens == nullptr) {
    // No value animations in this engine: stop at once.
    source->Stop();
    if (onStopCallback) {
      onStopCallback();
    }
    return;
  }
  const auto index = static_cast<size_t>(flip);
  std::function<void()>& pending = m_StopCallbacks[index];
  if (m_Fades[index].IsActive() && pending) {
    // Stopped again while fading: the earlier stop's callback still runs.
    pending = [first = std::move(pending), second = std::move(onStopCallback)] {
      first();
      if (second) {
        second();
      }
    };
  } else {
    pending = std::move(onStopCallback);
  }
  m_Fades[index].Kill();
  m_Fades[index] = tweens->To(
      GetGameObject().GetHandle(), [handle] { return handle.Get() != nullptr ? handle->GetVolume() : 0.0f; },
      [handle](float volume) {
        if (AudioSource* s = handle.Get()) {
          s->SetVolume(volume);
        }
      },
      0.0f, fadeTime);
  m_Fades[index].OnComplete([self = Handle<MusicTrack>(*this), flip] {
    if (MusicTrack* track = self.Get()) {
      track->FinishStop(flip);
    }
  });
}

void MusicTrack::FinishStop(int flip) {
  const auto index = static_cast<size_t>(flip);
  if (AudioSource* s = m_AudioSources[index].Get()) {
    s->Stop();
  }
  // The slot is emptied first, so a callback that begins another stop can store its own callback
  // there.
  const std::function<void()> callback = std::exchange(m_StopCallbacks[index], nullptr);
  if (callback) {
    callback();
  }
}

}  // namespace kolva
