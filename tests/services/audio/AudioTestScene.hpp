/*
 * Lets audio tests check to the frame what an offline engine played. The constructor gives the
 * engine an audio system and a tween manager and hooks a listener into the output, which appends
 * loud left samples to `marks`. Tests build sources from clips with one loud frame, run steps,
 * then read `marks` to see when each clip started and how loud it was.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/tween/TweenManager.hpp"
#include "services/audio/MusicTrack.hpp"
#include "support/EngineFixture.hpp"

namespace kolva::testing {

/// A headless engine with offline audio and tweens, and a listener that
/// notes every frame whose left sample stands out (a marker).
class AudioTestScene : public EngineFixture {
 protected:
  struct Mark {
    std::uint64_t frame;
    float value;
  };

  AudioTestScene()
      : audio(GetEngine().AddSystem(AudioSystem::CreateOffline(), StepPhase::EndOfStep)),
        tweens(GetEngine().AddSystem(std::make_unique<TweenManager>(), StepPhase::Animation)) {
    audio.SetBlockListener([this](const float* samples, int frames, std::uint64_t first) {
      for (int i = 0; i < frames; ++i) {
        // Samples are interleaved stereo, so the left value of frame i is at 2 * i. `first` is the
        // block's first frame: i = 10 in a block that begins at 4800 is noted as frame 4810.
        if (std::fabs(samples[2 * i]) > 0.05f) {
          marks.push_back({first + static_cast<std::uint64_t>(i), samples[2 * i]});
        }
      }
    });
  }

  /// `frames` of silence but for `marker` on the first frame.
  static std::shared_ptr<const AudioClip> MarkerClip(std::uint32_t frames, float marker = 1.0f) {
    // Two floats per frame. `frames` must be at least 1, because the first pair is written without
    // a check.
    std::vector<float> samples(static_cast<std::size_t>(frames) * 2, 0.0f);
    samples[0] = marker;
    samples[1] = marker;
    return std::make_shared<const AudioClip>("marker", std::move(samples));
  }

  AudioSource& MakeSource(const std::string& name, std::shared_ptr<const AudioClip> clip, const char* group = "Sound") {
    GameObject& object = GetScene().CreateObject(name);
    AudioSource& source = object.AddComponent<AudioSource>();
    source.SetOutputGroup(group);
    source.SetClip(std::move(clip));
    return source;
  }

  MusicTrack& MakeTrack(const std::string& name, std::shared_ptr<const AudioClip> clip, int bpm, int beats) {
    AudioSource& base = MakeSource(name, std::move(clip), "Music");
    return base.GetGameObject().AddComponent<MusicTrack>(Handle<AudioSource>(base), bpm, beats);
  }

  // Both systems belong to the engine, so these references must not be used after TearDown or
  // ResetEngine.
  AudioSystem& audio;
  TweenManager& tweens;
  std::vector<Mark> marks;
};

}  // namespace kolva::testing
