#include "platform/audio/AudioSource.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/audio/AudioSystem.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/LogCapture.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/tween/TweenManager.hpp"
#include "support/EngineFixture.hpp"

namespace kolva::testing {
namespace {

// A marker frame (1.0) and then a quiet body of `body` until `frames`.
std::shared_ptr<const AudioClip> MarkerClip(std::uint32_t frames, float body) {
  std::vector<float> samples(static_cast<std::size_t>(frames) * 2, body);
  samples[0] = 1.0f;
  samples[1] = 1.0f;
  return std::make_shared<const AudioClip>("marker", std::move(samples));
}

// Books two sources alternately, one segment apart, up to a second ahead,
// the way a gapless music loop does.
class AlternatingBooker final : public Component {
 public:
  KOLVA_COMPONENT(AlternatingBooker, Component)

  struct Booking {
    std::int64_t frame;
    int source;
    bool operator==(const Booking&) const = default;
  };

  Handle<AudioSource> sources[2];
  float segment = 8.0f;
  int startStep = 1;
  double next = 0.0;
  int flip = 0;
  bool playing = false;
  std::vector<Booking> booked;

  void Update() override {
    AudioSystem& audio = GetEngine().GetSystem<AudioSystem>();
    if (!playing && GetEngine().GetStepCount() == static_cast<std::uint64_t>(startStep)) {
      playing = true;
      next = audio.GetAudioTime();
    }
    if (playing && next < audio.GetAudioTime() + 1.0) {
      sources[flip]->PlayScheduled(next);
      booked.push_back({AudioTimeToFrame(next), flip});
      next += static_cast<double>(segment);
      flip = 1 - flip;
    }
  }
};

class AudioSourceTest : public EngineFixture {
 protected:
  AudioSourceTest() : audio(GetEngine().AddSystem(AudioSystem::CreateOffline(), StepPhase::EndOfStep)) {
    audio.SetBlockListener([this](const float* s, int frames, std::uint64_t first) {
      for (int i = 0; i < frames; ++i) {
        loudest = std::max(loudest, std::abs(s[2 * i]));
        if (keep) {
          left.push_back(s[2 * i]);
        }
      }
      rendered = first + static_cast<std::uint64_t>(frames);
    });
  }

  AudioSource& MakeSource(const char* name, std::shared_ptr<const AudioClip> clip) {
    AudioSource& source = GetScene().CreateObject(name).AddComponent<AudioSource>();
    source.SetClip(std::move(clip));
    return source;
  }

  AudioSystem& audio;
  std::vector<float> left;
  bool keep = true;
  float loudest = 0.0f;
  std::uint64_t rendered = 0;
};

TEST(DetachedAudioSourceTest, SettersWorkOnASourceOnNoObject) {
  AudioSource source;  // as template checking builds them
  source.SetClip(MarkerClip(10, 0.0f));
  source.SetVolume(2.0f);
  source.SetLoop(true);
  source.SetOutputGroup("Music");
  source.Stop();
  EXPECT_EQ(source.GetVolume(), 1.0f) << "clamped to 0..1";
  EXPECT_TRUE(source.GetLoop());
  EXPECT_EQ(source.GetOutputGroup(), "Music");
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, OfflineClockAdvances800FramesPerStep) {
  RunSteps(90);
  EXPECT_EQ(audio.GetFramesRendered(), 72000U);
  EXPECT_DOUBLE_EQ(audio.GetAudioTime(), 1.5);
  EXPECT_EQ(rendered, 72000U);
}

TEST_F(AudioSourceTest, PlayScheduledLandsOnTheRoundedBookedFrame) {
  AudioSource& source = MakeSource("sfx", MarkerClip(100, 0.0f));
  RunSteps(3);
  // 0.1234567 s is frame 5925.92: the nearest frame is 5926.
  source.PlayScheduled(0.1234567);
  EXPECT_TRUE(source.IsPlaying());
  RunSteps(12);
  ASSERT_GT(left.size(), 5927U);
  for (std::size_t i = 0; i < left.size(); ++i) {
    ASSERT_EQ(left[i], i == 5926 ? 1.0f : 0.0f) << "frame " << i;
  }
  EXPECT_FALSE(source.IsPlaying()) << "a clip that does not loop ends";
}

TEST_F(AudioSourceTest, StopCancelsABookedStart) {
  AudioSource& source = MakeSource("sfx", MarkerClip(4800, 0.5f));
  RunSteps(2);
  source.PlayScheduled(audio.GetAudioTime() + 0.5);
  RunSteps(5);
  EXPECT_TRUE(source.IsPlaying());
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  RunSteps(60);
  EXPECT_EQ(loudest, 0.0f);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingTheObjectStopsTheSound) {
  AudioSource& looped = MakeSource("loop", MarkerClip(4800, 0.5f));
  looped.SetLoop(true);
  looped.Play();
  RunSteps(3);
  EXPECT_TRUE(looped.IsPlaying());
  looped.GetGameObject().SetActive(false);
  EXPECT_FALSE(looped.IsPlaying());
  RunSteps(2);
  EXPECT_EQ(left.back(), 0.0f);

  LogCapture log;
  looped.Play();  // refused while inactive
  EXPECT_EQ(log.At(LogLevel::Error).size(), 1U);

  AudioSource& doomed = MakeSource("doomed", MarkerClip(4800, 0.5f));
  doomed.SetLoop(true);
  doomed.Play();
  RunSteps(2);
  EXPECT_EQ(left.back(), 0.5f);
  GetScene().Destroy(doomed.GetGameObject());
  RunSteps(2);
  EXPECT_EQ(left.back(), 0.0f);
}

TEST_F(AudioSourceTest, TheSystemKeepsAClipWhileTheMixerMayReadItAndLetsGoAfter) {
  std::shared_ptr<const AudioClip> clip = MarkerClip(48000, 0.5f);
  const std::weak_ptr<const AudioClip> watched = clip;
  const int voice = audio.AcquireVoice();
  MixerCommand play;
  play.type = MixerCommand::Type::Play;
  play.index = static_cast<std::uint16_t>(voice);
  play.value = 1.0f;
  play.sequence = audio.NextSequence();
  play.clip = &clip->GetData();
  play.frameCount = clip->GetFrameCount();
  audio.Submit(play, clip);
  clip.reset();  // only the system holds it now
  RunSteps(5);
  EXPECT_FALSE(watched.expired());
  EXPECT_EQ(left.back(), 0.5f);  // read while alive (the sanitizers would see a freed clip)
  audio.ReleaseVoice(voice);
  RunSteps(1);
  EXPECT_TRUE(watched.expired());

  // A clip that ends by itself is let go too.
  std::shared_ptr<const AudioClip> shortClip = MarkerClip(800, 0.5f);
  const std::weak_ptr<const AudioClip> ended = shortClip;
  AudioSource& source = MakeSource("short", std::move(shortClip));
  source.Play();
  source.Play();
  RunSteps(3);
  source.SetClip(MarkerClip(800, 0.25f));  // the source lets go of the first
  RunSteps(1);
  EXPECT_TRUE(ended.expired());
}

// More commands in one step than the mixer's queue holds: the ones that do
// not fit wait for later steps instead of being lost, so a stop still stops
// and a booked start still lands on its frame.
TEST_F(AudioSourceTest, CommandsBeyondAFullQueueArriveLaterInOrder) {
  AudioSource& looped = MakeSource("loop", MarkerClip(4800, 0.5f));
  looped.SetLoop(true);
  looped.Play();
  AudioSource& booked = MakeSource("booked", MarkerClip(100, 0.0f));
  RunSteps(2);
  LogCapture log;
  for (std::size_t i = 0; i < Mixer::QUEUE_CAPACITY + 100; ++i) {
    looped.SetVolume(i % 2 == 0 ? 0.5f : 1.0f);  // a runaway fade
  }
  looped.Stop();
  booked.PlayScheduled(1.0);  // frame 48000
  EXPECT_EQ(log.At(LogLevel::Error).size(), 1U);
  RunSteps(10);
  EXPECT_FALSE(looped.IsPlaying());
  left.clear();
  const std::uint64_t from = audio.GetFramesRendered();
  RunSteps(60);
  ASSERT_EQ(left.size(), 60U * 800U);
  for (std::size_t i = 0; i < left.size(); ++i) {
    ASSERT_EQ(left[i], from + i == 48000 ? 1.0f : 0.0f) << "frame " << from + i;
  }
  EXPECT_FALSE(booked.IsPlaying());
}

TEST_F(AudioSourceTest, GroupParametersInDecibelsByName) {
  AudioSource& sound = MakeSource("sound", MarkerClip(48000, 0.5f));
  sound.SetOutputGroup("Sound");
  AudioSource& music = MakeSource("music", MarkerClip(48000, 0.25f));
  music.SetOutputGroup("Music");
  sound.Play();
  music.Play();
  RunSteps(2);
  EXPECT_EQ(left.back(), 0.75f) << "0 dB is unity";

  EXPECT_TRUE(audio.SetGroupParameter("SoundVol", -80.0f));
  RunSteps(2);
  EXPECT_EQ(left.back(), 0.25f) << "-80 dB is silence";
  EXPECT_TRUE(audio.SetGroupParameter("MusicVol", -20.0f));
  EXPECT_TRUE(audio.SetGroupParameter("SoundVol", 0.0f));
  RunSteps(2);
  EXPECT_FLOAT_EQ(left.back(), 0.5f + 0.025f);
  float db = 1.0f;
  EXPECT_TRUE(audio.GetGroupParameter("MusicVol", db));
  EXPECT_EQ(db, -20.0f);

  LogCapture log;
  EXPECT_FALSE(audio.SetGroupParameter("NoSuchVol", 0.0f));
  AudioSource& lost = MakeSource("lost", MarkerClip(10, 0.0f));
  lost.SetOutputGroup("Nowhere");
  lost.Play();
  EXPECT_EQ(log.At(LogLevel::Error).size(), 2U);
}

TEST_F(AudioSourceTest, VolumeFadesWithAFloatTweenWithoutClicks) {
  TweenManager& tweens = GetEngine().AddSystem(std::make_unique<TweenManager>(), StepPhase::Animation);
  AudioSource& music = MakeSource("music", MarkerClip(96000, 1.0f));
  music.SetLoop(true);
  music.Play();
  RunSteps(1);
  // The fade of a music stop: volume to 0 over one second, then stop.
  const Handle<AudioSource> handle(music);
  bool completed = false;
  tweens
      .To(
          music.GetGameObject().GetHandle(), [handle] { return handle->GetVolume(); },
          [handle](float v) { handle->SetVolume(v); }, 0.0f, 1.0f)
      .SetEase(Ease::Linear)
      .OnComplete([handle, &completed] {
        handle->Stop();
        completed = true;
      });
  EXPECT_TRUE(RunUntil([&] { return completed; }, 120));
  RunSteps(2);
  EXPECT_EQ(music.GetVolume(), 0.0f);
  EXPECT_FALSE(music.IsPlaying());
  float largest = 0.0f;
  for (std::size_t i = 801; i < left.size(); ++i) {
    largest = std::max(largest, std::abs(left[i] - left[i - 1]));
  }
  // One step of the fade (1/60 of the volume) spread over its 800 frames.
  EXPECT_LE(largest, 1.0f / 60.0f / 800.0f * 1.01f);
  EXPECT_EQ(left.back(), 0.0f);
}

// Ten simulated minutes of a loop booked segment by segment on two sources:
// every start lands on exactly the frame it was booked for, at a tempo whose
// segment is a whole number of frames (120 BPM) and one whose is not (140).
TEST_F(AudioSourceTest, AlternatingBookedSourcesStaySampleExactOverTenMinutes) {
  keep = false;
  struct Tempo {
    int bpm;
    int beats;
  };
  for (const Tempo tempo : {Tempo{120, 16}, Tempo{140, 16}}) {
    ResetEngine();
    AudioSystem& system = GetEngine().AddSystem(AudioSystem::CreateOffline(), StepPhase::EndOfStep);
    const float segment = (60.0f / static_cast<float>(tempo.bpm)) * static_cast<float>(tempo.beats);
    // Segment plus a tail that rings into the next segment.
    const auto clip = MarkerClip(static_cast<std::uint32_t>(segment * 1.25f * AUDIO_SAMPLE_RATE), 0.125f);
    AudioSource& first = MakeSource("music", clip);
    AudioSource& second = first.GetGameObject().AddComponent<AudioSource>();
    second.SetClip(clip);
    second.SetVolume(0.5f);
    AlternatingBooker& booker = first.GetGameObject().AddComponent<AlternatingBooker>();
    booker.sources[0] = first;
    booker.sources[1] = second;
    booker.segment = segment;
    booker.startStep = 37;

    // Source 0 marks 1.0 (+ at most 0.0625 of tail), source 1 marks 0.5 (+ 0.125).
    std::vector<AlternatingBooker::Booking> heard;
    system.SetBlockListener([&heard](const float* s, int frames, std::uint64_t firstFrame) {
      for (int i = 0; i < frames; ++i) {
        const float v = s[2 * i];
        if (v > 0.4f) {
          heard.push_back({static_cast<std::int64_t>(firstFrame) + i, v > 0.9f ? 0 : 1});
        }
      }
    });
    RunSeconds(600.0f);

    ASSERT_GE(booker.booked.size(), static_cast<std::size_t>(600.0f / segment));
    // The last booking may still lie ahead of the rendered frames.
    std::vector<AlternatingBooker::Booking> expected;
    for (const auto& b : booker.booked) {
      if (b.frame < static_cast<std::int64_t>(system.GetFramesRendered())) {
        expected.push_back(b);
      }
    }
    EXPECT_EQ(heard, expected) << tempo.bpm << " BPM";
    EXPECT_EQ(expected.front().frame, 36 * 800);
    if (tempo.bpm == 120) {
      EXPECT_EQ(expected.back().frame - expected.front().frame,
                static_cast<std::int64_t>(expected.size() - 1) * 384000);
    }
  }
}

}  // namespace
}  // namespace kolva::testing
