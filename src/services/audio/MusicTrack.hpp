#pragma once

#include <array>
#include <functional>

#include "platform/audio/AudioSource.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/ComponentType.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/tween/TweenHandle.hpp"

namespace kolva {

/// Plays one piece of music as an endless gapless loop that stays on the
/// beat. The piece is one segment of m_BeatsPerSegment beats whose clip may
/// ring on past the segment's end (up to one more segment). Two sources take
/// turns: each segment is booked on the other source exactly one segment
/// after the previous start, on the audio clock, up to 1 s ahead, so the
/// tail of one segment overlaps the start of the next.
///
/// A component of the object that carries the base source; Start adds the
/// second source to the same object. Main thread only.
class MusicTrack final : public Component {
 public:
  KOLVA_COMPONENT(MusicTrack, Component)

  /// How far ahead of the audio clock a segment is booked, in seconds.
  static constexpr double LOOK_AHEAD = 1.0;

  /// `baseSource` (on this object) carries the clip, volume and mixer group;
  /// `bpm` and `beatsPerSegment` are the piece's tempo and segment length.
  MusicTrack(Handle<AudioSource> baseSource, int bpm, int beatsPerSegment);

  /// Begins looping now from the first segment, both volumes back at 1.
  /// A fade-out of an earlier stop that is still running ends at once: its
  /// source stops (with any start it had booked) and its callback runs,
  /// after the new loop is set up, so neither the fade nor the old segment
  /// can play over the restarted loop. Allowed once Start has run.
  void Play();
  /// Stops booking and fades both sources out over `fadeTime` seconds;
  /// `onStopCallback` (may be empty) runs once per source when its fade ends.
  void Stop(float fadeTime, std::function<void()> onStopCallback);
  /// Fades the source at `flip` (0 or 1) out over `fadeTime` seconds, then
  /// stops it (cancelling a booked start) and calls `onStopCallback`. A fade
  /// of that source still running is replaced; its callback runs too.
  void Stop(int flip, float fadeTime, std::function<void()> onStopCallback);
  /// True from Play until a stop begins.
  bool IsPlaying() const { return m_IsPlaying; }

  /// Segment length in seconds, worked out in single precision.
  float GetSegmentLength() const;
  /// The source at `index` (0: the base source), or nullptr before Start.
  /// Both sources belong to this track's object; do not keep the pointer.
  AudioSource* GetAudioSource(int index) const;
  int GetBPM() const { return m_BPM; }
  int GetBeatsPerSegment() const { return m_BeatsPerSegment; }

  /// Creates the second source: the base source's clip, volume and group,
  /// not playing on start.
  void Start() override;
  /// Books the next segment when it is less than LOOK_AHEAD away.
  void Update() override;

 private:
  double AudioNow() const;
  /// The end of a fade-out: stops source `flip`, then runs its callback.
  void FinishStop(int flip);

  Handle<AudioSource> m_BaseAudioSource;
  std::array<Handle<AudioSource>, 2> m_AudioSources;
  std::array<TweenHandle, 2> m_Fades;                    // the fade-out of each source, while one runs
  std::array<std::function<void()>, 2> m_StopCallbacks;  // what runs when that fade ends
  int m_Flip = 0;
  double m_NextEventTime = 0.0;
  int m_BPM = 120;
  int m_BeatsPerSegment = 16;
  bool m_IsPlaying = false;
};

}  // namespace kolva
