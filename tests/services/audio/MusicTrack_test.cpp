/*
 * Plays a looping track through two audio sources and checks on which rendered frame each one
 * starts. Marker clips give each source its own sign, and the inherited `marks` list holds the
 * frame and value of the starts that were heard. The playback tests make the track, run one step
 * so that the second source exists, call Play, run on for a chosen time, and then read marks,
 * volumes and callback counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "AudioTestScene.hpp"
#include "platform/audio/AudioFormat.hpp"

namespace kolva::testing {
namespace {

class MusicTrackTest : public AudioTestScene {
 protected:
  // Source 0 plays a +1 marker, source 1 a -1 marker, so the output tells
  // which source started where.
  MusicTrack& MakeMarkedTrack(int bpm, int beats) {
    // A beat lasts 60 / bpm seconds, so 120 bpm and 16 beats give 0.5 * 16 = 8 s. The clip is half
    // a segment longer (12 s): it is still running when the other source comes in, but over before
    // its own source is due again at 16 s.
    const float segment = (60.0f / static_cast<float>(bpm)) * static_cast<float>(beats);
    const auto frames = static_cast<std::uint32_t>(segment * 1.5f * AUDIO_SAMPLE_RATE);
    MusicTrack& track = MakeTrack("track", MarkerClip(frames, 1.0f), bpm, beats);
    RunSteps(1);  // Start adds the second source
    // The second source copies the base's clip and would sound +1 too, so the -1 clip must replace
    // it before Play.
    track.GetAudioSource(1)->SetClip(MarkerClip(frames, -1.0f));
    return track;
  }
};

struct Tempo {
  int bpm;
  int beats;
};

class MusicTrackTempoTest : public MusicTrackTest, public ::testing::WithParamInterface<Tempo> {};

TEST_P(MusicTrackTempoTest, SegmentsStartOneSingleSegmentApartAlternatingForTenMinutes) {
  const Tempo tempo = GetParam();
  MusicTrack& track = MakeMarkedTrack(tempo.bpm, tempo.beats);
  const float segment = (60.0f / static_cast<float>(tempo.bpm)) * static_cast<float>(tempo.beats);
  EXPECT_EQ(track.GetSegmentLength(), segment);

  const double start = audio.GetAudioTime();
  track.Play();
  RunSeconds(600.0f);

  double expected = start;
  const int count = static_cast<int>(marks.size());
  // Only a lower bound: 8 s segments need more than 73 starts in the ten minutes, 32 beats at 92
  // bpm (about 20.9 s) more than 28.
  ASSERT_GT(count, static_cast<int>(590.0 / segment));
  for (int k = 0; k < count; ++k) {
    ASSERT_EQ(marks[static_cast<size_t>(k)].frame, static_cast<std::uint64_t>(AudioTimeToFrame(expected)))
        << "segment " << k;
    EXPECT_FLOAT_EQ(marks[static_cast<size_t>(k)].value, k % 2 == 0 ? 1.0f : -1.0f) << "segment " << k;
    // Adds the rounded float length in double, start by start, so a track that drifts by a single
    // frame over the run fails the exact frame check.
    expected += static_cast<double>(segment);
  }
}

INSTANTIATE_TEST_SUITE_P(Tempos, MusicTrackTempoTest,
                         ::testing::Values(Tempo{120, 16}, Tempo{140, 16}, Tempo{140, 4}, Tempo{92, 32}),
                         [](const ::testing::TestParamInfo<Tempo>& test) {
                           return std::to_string(test.param.bpm) + "bpm" + std::to_string(test.param.beats) + "beats";
                         });

TEST_F(MusicTrackTest, BooksNoFurtherThanOneSecondAhead) {
  MusicTrack& track = MakeMarkedTrack(120, 16);  // 8 s segments
  track.Play();
  // This is 1.5 s before the start at 8 s, so nothing may be booked yet; the further 0.6 s leave
  // 0.9 s to go. A booked source counts as playing before it sounds.
  RunSeconds(6.5f);
  EXPECT_EQ(marks.size(), 1u);
  EXPECT_FALSE(track.GetAudioSource(1)->IsPlaying()) << "source 1 was booked more than a second ahead";
  RunSeconds(0.6f);
  EXPECT_TRUE(track.GetAudioSource(1)->IsPlaying()) << "booked within a second of its start";
}

TEST_F(MusicTrackTest, StopFadesBothSourcesCallsBackTwiceAndCancelsTheBookedStart) {
  MusicTrack& track = MakeMarkedTrack(120, 16);
  track.Play();
  RunSeconds(7.5f);  // source 1 is booked for 8 s
  ASSERT_TRUE(track.GetAudioSource(1)->IsPlaying());

  int calls = 0;
  // The callback runs once per source, hence two calls, and only when the 0.4 s fade is over: none
  // at 0.2 s, both by 0.45 s. The track itself stops counting as playing at once.
  track.Stop(0.4f, [&calls] { ++calls; });
  EXPECT_FALSE(track.IsPlaying());
  RunSeconds(0.2f);
  EXPECT_EQ(calls, 0);
  EXPECT_LT(track.GetAudioSource(0)->GetVolume(), 1.0f);
  EXPECT_GT(track.GetAudioSource(0)->GetVolume(), 0.0f);
  RunSeconds(0.25f);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(track.GetAudioSource(0)->IsPlaying());
  EXPECT_FALSE(track.GetAudioSource(1)->IsPlaying());

  // Ends about 9.95 s after Play, well past the booked start.
  RunSeconds(2.0f);
  ASSERT_EQ(marks.size(), 1u) << "the booked start at 8 s still played";
}

TEST_F(MusicTrackTest, PlayAfterStopRestoresBothVolumesAndStartsSourceZero) {
  MusicTrack& track = MakeMarkedTrack(120, 4);  // 2 s segments
  track.Play();
  RunSeconds(2.5f);
  track.Stop(0.3f, {});
  RunSeconds(0.5f);
  // A finished fade leaves both sources at zero volume, so Play has to set them back or the
  // restart would be silent.
  ASSERT_EQ(track.GetAudioSource(0)->GetVolume(), 0.0f);
  ASSERT_EQ(track.GetAudioSource(1)->GetVolume(), 0.0f);
  marks.clear();

  const auto restart = audio.GetFramesRendered();
  track.Play();
  EXPECT_TRUE(track.IsPlaying());
  EXPECT_EQ(track.GetAudioSource(0)->GetVolume(), 1.0f);
  EXPECT_EQ(track.GetAudioSource(1)->GetVolume(), 1.0f);
  RunSeconds(2.5f);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0].frame, restart);
  EXPECT_GT(marks[0].value, 0.5f) << "source 0 first, at full volume";
  EXPECT_LT(marks[1].value, -0.5f) << "then source 1, at full volume";
}

// The game stops the music and plays it again while the fade-out still runs
// (retry, or the same piece asked for again). The restart must not leave the
// old fade's source playing or booked at the old beat.
TEST_F(MusicTrackTest, PlayDuringAFadeOutEndsTheStopAndKeepsNoStaleSource) {
  MusicTrack& track = MakeMarkedTrack(120, 4);  // 2 s segments
  track.Play();
  RunSeconds(1.5f);  // source 1 is booked for 2 s
  ASSERT_TRUE(track.GetAudioSource(1)->IsPlaying());
  int calls = 0;
  track.Stop(1.0f, [&calls] { ++calls; });
  RunSeconds(0.3f);
  marks.clear();

  const auto restart = audio.GetFramesRendered();
  track.Play();
  EXPECT_EQ(calls, 2) << "the restart ends the stop, so its callbacks have run";
  EXPECT_FALSE(track.GetAudioSource(1)->IsPlaying()) << "source 1 kept the booking of the stopped loop";
  // The old booking would fall 0.2 s after the restart (2 s - 1.8 s) and show up as an extra mark.
  // The new loop starts at 0 s and 2 s, and its next start at 4 s is out of reach.
  RunSeconds(3.0f);
  EXPECT_EQ(calls, 2);
  ASSERT_EQ(marks.size(), 2u) << "a start of the stopped loop still played";
  EXPECT_EQ(marks[0].frame, restart);
  EXPECT_FLOAT_EQ(marks[0].value, 1.0f);
  EXPECT_EQ(marks[1].frame, restart + static_cast<std::uint64_t>(2 * AUDIO_SAMPLE_RATE));
  EXPECT_FLOAT_EQ(marks[1].value, -1.0f);
}

TEST_F(MusicTrackTest, SecondSourceCopiesClipVolumeAndGroupOfTheBase) {
  MusicTrack& track = MakeTrack("track", MarkerClip(4800), 120, 4);
  track.GetAudioSource(0);
  AudioSource* base = track.GetGameObject().GetComponent<AudioSource>();
  // Set before the first step, because the second source copies the base's settings when Start
  // runs.
  base->SetVolume(0.7f);
  RunSteps(1);
  AudioSource* second = track.GetAudioSource(1);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, base);
  EXPECT_EQ(second->GetClip(), base->GetClip());
  EXPECT_FLOAT_EQ(second->GetVolume(), 0.7f);
  EXPECT_EQ(second->GetOutputGroup(), "Music");
  EXPECT_FALSE(second->GetPlayOnStart());
  EXPECT_FALSE(track.IsPlaying());
}

}  // namespace
}  // namespace kolva::testing
