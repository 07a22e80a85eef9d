#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/MixerCommand.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/ComponentType.hpp"

namespace kolva {

class AudioSystem;

/// Plays one clip at a time through the engine's AudioSystem: volume, loop,
/// mixer group, play now, play at an audio-clock time, stop. Without an
/// AudioSystem in the engine it stays silent and never reports playing.
///
/// Volume is a plain getter/setter pair, so a float tween fades it, owned by
/// the source's object (the tween dies with it):
///   Handle<AudioSource> h(source);
///   tweens.To(source.GetGameObject().GetHandle(), [h] { return h->GetVolume(); },
///             [h](float v) { h->SetVolume(v); }, 0.0f, fadeTime);
///
/// The source stops when it is disabled or destroyed. Main thread only. The
/// setters below never reach the engine before the source has played, so
/// template data can be read into a source that is on no object yet.
class AudioSource final : public Component {
 public:
  KOLVA_COMPONENT(AudioSource, Component)

  /// The clip to play (shared with the clip cache); nullptr plays nothing.
  /// Changing the clip stops the source.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  const std::shared_ptr<const AudioClip>& GetClip() const { return m_Clip; }

  /// Linear volume 0..1 (clamped). While playing the change is smoothed
  /// over the next rendered block.
  void SetVolume(float volume);
  float GetVolume() const { return m_Volume; }

  /// Whether the clip starts again from its first frame when it ends.
  void SetLoop(bool loop);
  bool GetLoop() const { return m_Loop; }

  /// Name of the mixer group the source feeds ("Sound", "Music"; empty:
  /// "Master"). An unknown name logs an error and feeds Master.
  void SetOutputGroup(std::string group);
  const std::string& GetOutputGroup() const { return m_Group; }

  /// Whether Start plays the source (off by default).
  void SetPlayOnStart(bool playOnStart) { m_PlayOnStart = playOnStart; }
  bool GetPlayOnStart() const { return m_PlayOnStart; }

  /// Plays the clip from its first frame at the start of the next rendered
  /// block, restarting it when it is already playing. Refused (logged) while
  /// the source is not active and enabled.
  void Play();
  /// Plays the clip from its first frame at audio-clock time `time` (seconds,
  /// see AudioSystem::GetAudioTime), rounded to the nearest frame; a time
  /// already rendered starts at the next block. A clip still playing goes on
  /// until then and restarts exactly there. IsPlaying is true from this call.
  void PlayScheduled(double time);
  /// Stops playback (faded out over one block) and cancels a booked start.
  void Stop();
  /// True from Play / PlayScheduled until Stop, or until a clip that does
  /// not loop has rendered its last frame.
  bool IsPlaying() const;

  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioSystem* FindSystem() const;
  /// The audio system when this source holds a voice, else nullptr.
  AudioSystem* VoiceSystem() const;
  /// A command of `type` addressed to this source's voice.
  MixerCommand VoiceCommand(MixerCommand::Type type) const;
  bool PrepareVoice(AudioSystem& system);
  void StartAt(std::int64_t startFrame);

  std::shared_ptr<const AudioClip> m_Clip;
  std::string m_Group;
  float m_Volume = 1.0f;
  bool m_Loop = false;
  bool m_PlayOnStart = false;
  bool m_Playing = false;  // the game's view: a play was asked for and not stopped
  bool m_GroupResolved = false;
  int m_GroupIndex = 0;
  int m_Voice = -1;
  std::uint32_t m_Sequence = 0;
};

}  // namespace kolva
