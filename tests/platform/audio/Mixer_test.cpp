/*
 * Drives a Mixer by hand, without a device, an engine or files: a test pushes commands, renders
 * blocks and compares the left channel frame by frame. Commands take effect in the order pushed
 * when the next block is rendered, so the number of blocks rendered before a push sets its timing.
 * A Play carries a sequence number, and the mixer reports that number as ended once the sound has
 * finished or been stopped. The ring queue and the decibel conversion are tested on their own
 * first.
 */
#include "platform/audio/Mixer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "platform/audio/AudioFormat.hpp"
#include "platform/audio/SpscQueue.hpp"

namespace kolva::testing {
namespace {

// A clip whose first frame is a loud marker (1.0) followed by a quiet body.
std::vector<float> MarkerClip(int frames, float body = 0.25f) {
  std::vector<float> samples(static_cast<std::size_t>(frames) * 2, body);
  // Needs at least one frame, since both channels of frame 0 are written unchecked.
  samples[0] = 1.0f;
  samples[1] = 1.0f;
  return samples;
}

/// What the mixer reads of a clip kept as a plain vector (one view per
/// vector; the tests run one at a time).
const ClipSamples* View(const std::vector<float>& clip) {
  // Keyed by the address of the samples and kept until the program ends, so a view handed to a
  // mixer stays valid. A later vector may be given an address used before, which is why the fields
  // below are written anew on each call.
  static std::map<const float*, std::unique_ptr<ClipSamples>> views;
  std::unique_ptr<ClipSamples>& view = views[clip.data()];
  if (view == nullptr) {
    view = std::make_unique<ClipSamples>();
  }
  view->f32 = clip.data();
  view->frameCount = static_cast<std::uint32_t>(clip.size() / 2);
  // The whole clip counts as ready from the start, as if it were fully decoded, so these tests
  // never meet a clip that is still loading.
  view->framesReady.store(view->frameCount);
  return view.get();
}

// The command points at the vector's samples and copies none of them, so the vector must outlive
// the rendering and must not be resized meanwhile.
MixerCommand PlayCommand(int voice, const std::vector<float>& clip, std::int64_t startFrame, std::uint32_t sequence = 1,
                         float volume = 1.0f, bool loop = false) {
  MixerCommand c;
  c.type = MixerCommand::Type::Play;
  c.index = static_cast<std::uint16_t>(voice);
  c.clip = View(clip);
  c.frameCount = static_cast<std::uint32_t>(clip.size() / 2);
  c.startFrame = startFrame;
  c.sequence = sequence;
  c.value = volume;
  c.flag = loop;
  return c;
}

// The index names a voice for Stop and SetVolume but a group for SetGroupGain.
MixerCommand VoiceCommand(MixerCommand::Type type, int index, float value = 0.0f) {
  MixerCommand c;
  c.type = type;
  c.index = static_cast<std::uint16_t>(index);
  c.value = value;
  return c;
}

// Renders `blocks` blocks of `blockFrames` and returns the left channel.
std::vector<float> RenderLeft(Mixer& mixer, int blockFrames, int blocks) {
  std::vector<float> block(static_cast<std::size_t>(blockFrames) * 2);
  std::vector<float> left;
  for (int b = 0; b < blocks; ++b) {
    // One buffer serves all blocks, so Render has to overwrite it completely, silence included.
    mixer.Render(block.data(), blockFrames);
    for (int i = 0; i < blockFrames; ++i) {
      left.push_back(block[static_cast<std::size_t>(i) * 2]);
    }
  }
  return left;
}

// The comparison is strict, so a threshold of 0 finds the first frame that is not silent; -1 means
// there was none.
std::int64_t FirstAbove(const std::vector<float>& samples, float threshold, std::size_t from = 0) {
  for (std::size_t i = from; i < samples.size(); ++i) {
    if (samples[i] > threshold) {
      return static_cast<std::int64_t>(i);
    }
  }
  return -1;
}

// The game thread pushes while the audio thread pops: every item arrives
// once, in order, and a full ring refuses instead of overwriting.
TEST(SpscQueueTest, ItemsCrossThreadsInOrderAndAFullRingRefuses) {
  auto queue = std::make_unique<SpscQueue<std::uint32_t, 64>>();
  // A ring of size 64 takes 63 items, and the 64th push is refused.
  for (std::uint32_t i = 0; i < 63; ++i) {
    ASSERT_TRUE(queue->TryPush(i));
  }
  EXPECT_FALSE(queue->TryPush(99));
  std::uint32_t item = 0;
  for (std::uint32_t i = 0; i < 63; ++i) {
    ASSERT_TRUE(queue->TryPop(item));
    ASSERT_EQ(item, i);
  }
  EXPECT_FALSE(queue->TryPop(item));

  // Each side yields when the ring is empty or full, so the two threads take
  // turns even where they share one core (a loaded machine, a sanitizer run).
  constexpr std::uint32_t COUNT = 200000;
  // A plain bool is enough: the consumer alone writes it, and it is read here only after the join.
  bool inOrder = true;
  std::thread consumer([&] {
    std::uint32_t expected = 0;
    std::uint32_t got = 0;
    while (expected < COUNT) {
      if (queue->TryPop(got)) {
        // A wrong item is remembered instead of ending the loop. If the consumer left early, the
        // producer would wait on a full ring for ever.
        inOrder = inOrder && got == expected;
        ++expected;
      } else {
        std::this_thread::yield();
      }
    }
  });
  for (std::uint32_t i = 0; i < COUNT;) {
    if (queue->TryPush(i)) {
      ++i;
    } else {
      std::this_thread::yield();
    }
  }
  consumer.join();
  EXPECT_TRUE(inOrder);
}

TEST(DecibelsTest, SilenceAtMinus80AndUnityAtZero) {
  struct Case {
    float decibels;
    float linear;
  };
  // The curve is 10^(dB/20), so -20 gives 0.1 and -79.9 gives about 0.0001. Both ends are cut: -80
  // and below is true silence, and 100 dB stops at a gain of 10.
  const Case cases[] = {{-80.0f, 0.0f},  {-200.0f, 0.0f},      {0.0f, 1.0f},   {-20.0f, 0.1f},
                        {-40.0f, 0.01f}, {-79.9f, 1.0116e-4f}, {100.0f, 10.0f}};
  for (const Case& c : cases) {
    // The tolerance scales with the expected gain, so for the silent cases it is zero and the
    // match must be exact.
    EXPECT_NEAR(DecibelsToLinear(c.decibels), c.linear, c.linear * 1e-4f) << c.decibels << " dB";
  }
  EXPECT_EQ(DecibelsToLinear(-80.0f), 0.0f);
  EXPECT_EQ(DecibelsToLinear(0.0f), 1.0f);
  EXPECT_EQ(DecibelsToLinear(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(MixerTest, ScheduledStartLandsOnTheBookedFrameWhateverTheBlockSize) {
  const std::vector<float> clip = MarkerClip(64);
  for (const int blockFrames : {480, 800, 1024}) {
    // The bookings sit on both sides of the block edges, such as 799 and 800, and one lies many
    // blocks in.
    for (const std::int64_t booked : {0LL, 1LL, 479LL, 799LL, 800LL, 1023LL, 1024LL, 12345LL}) {
      Mixer mixer;
      ASSERT_TRUE(mixer.Push(PlayCommand(0, clip, booked)));
      // Two blocks beyond the whole ones leave room for the 64-frame clip and the silence after
      // it: 12345 / 480 + 2 is 27 blocks, or 12960 frames.
      const std::vector<float> left = RenderLeft(mixer, blockFrames, static_cast<int>(booked / blockFrames) + 2);
      EXPECT_EQ(FirstAbove(left, 0.0f), booked) << "block " << blockFrames;
      EXPECT_EQ(left[static_cast<std::size_t>(booked)], 1.0f);
      EXPECT_EQ(left[static_cast<std::size_t>(booked) + 1], 0.25f);
      EXPECT_EQ(left[static_cast<std::size_t>(booked) + 64], 0.0f) << "a clip that does not loop ends";
    }
  }
}

TEST(MixerTest, StartInThePastBeginsAtTheNextBlock) {
  const std::vector<float> clip = MarkerClip(64);
  Mixer mixer;
  RenderLeft(mixer, 800, 2);
  // Frame 100 has passed, as 1600 are already rendered. The clip still starts from its marker and
  // is not entered part way to catch up.
  mixer.Push(PlayCommand(0, clip, 100));
  const std::vector<float> left = RenderLeft(mixer, 800, 1);
  EXPECT_EQ(left[0], 1.0f);
}

TEST(MixerTest, PlayingVoiceRunsUntilItsBookedRestartThenRestartsExactlyThere) {
  std::vector<float> clip(2000 * 2);
  for (std::size_t i = 0; i < clip.size(); ++i) {
    const std::size_t frame = i / 2;
    // Dividing by a power of two keeps each value exact, and 2000 frames stay below 0.5.
    clip[i] = static_cast<float>(frame) / 4096.0f;  // a ramp: the frame index is visible
  }
  Mixer mixer;
  mixer.Push(PlayCommand(0, clip, 0, 1));
  RenderLeft(mixer, 800, 1);
  mixer.Push(PlayCommand(0, clip, 1200, 2));
  const std::vector<float> left = RenderLeft(mixer, 800, 2);
  EXPECT_FLOAT_EQ(left[0], 800.0f / 4096.0f) << "the booking does not cut the sound";
  EXPECT_FLOAT_EQ(left[399], 1199.0f / 4096.0f);
  EXPECT_EQ(left[400], 0.0f) << "restarted from the first frame at frame 1200";
  EXPECT_FLOAT_EQ(left[401], 1.0f / 4096.0f);
}

TEST(MixerTest, StopCancelsABookedStart) {
  const std::vector<float> clip = MarkerClip(64);
  Mixer mixer;
  mixer.Push(PlayCommand(0, clip, 2000, 7));
  RenderLeft(mixer, 800, 1);
  // A booking that has not started does not count as ended; the stop below reports it although it
  // never sounded.
  EXPECT_NE(mixer.GetEndedSequence(0), 7U);
  mixer.Push(VoiceCommand(MixerCommand::Type::Stop, 0));
  const std::vector<float> left = RenderLeft(mixer, 800, 5);
  EXPECT_EQ(FirstAbove(left, 0.0f), -1);
  EXPECT_EQ(mixer.GetEndedSequence(0), 7U);
}

// A stop and a new booking in the same block (a track stopped and played
// again): the old sound fades out and silence lasts until the booked frame.
TEST(MixerTest, StopThenBookingSilencesUntilTheBookedFrame) {
  const std::vector<float> clip = MarkerClip(4000, 0.5f);
  Mixer mixer;
  mixer.Push(PlayCommand(0, clip, 0, 1, 1.0f, true));
  RenderLeft(mixer, 800, 1);
  mixer.Push(VoiceCommand(MixerCommand::Type::Stop, 0));
  mixer.Push(PlayCommand(0, clip, 2000, 2, 1.0f, true));
  const std::vector<float> left = RenderLeft(mixer, 800, 3);
  EXPECT_EQ(left[0], 0.5f);
  EXPECT_LT(left[799], 0.001f) << "faded out across the block";
  // The output begins at frame 800, so the fade fills frames 800 to 1599, silence follows, and the
  // booking at 2000 is index 1200.
  for (std::size_t i = 800; i < 1200; ++i) {
    ASSERT_EQ(left[i], 0.0f) << "frame " << 800 + i;
  }
  EXPECT_EQ(left[1200], 1.0f) << "the booked start, at its own volume";
  EXPECT_EQ(left[1201], 0.5f);
  // Stopped and played at once: the new play starts at the block's start.
  mixer.Push(VoiceCommand(MixerCommand::Type::Stop, 0));
  mixer.Push(PlayCommand(0, clip, MixerCommand::START_NOW, 3, 1.0f, true));
  const std::vector<float> again = RenderLeft(mixer, 800, 1);
  EXPECT_EQ(again[0], 1.0f);
  EXPECT_EQ(again[1], 0.5f);
}

TEST(MixerTest, LoopingVoiceWrapsWithoutAGapAndEndsAreReported) {
  // 300 does not divide 800, so the loop wraps inside blocks, and in the second block at index 100
  // rather than at its start.
  const std::vector<float> clip = MarkerClip(300);
  Mixer mixer;
  mixer.Push(PlayCommand(0, clip, 0, 3, 1.0f, true));
  mixer.Push(PlayCommand(1, clip, 0, 4, 1.0f, false));
  const std::vector<float> left = RenderLeft(mixer, 800, 2);
  for (int i = 0; i < 1600; ++i) {
    const float one = (i % 300 == 0) ? 1.0f : 0.25f;
    const float other = i < 300 ? one : 0.0f;
    ASSERT_EQ(left[static_cast<std::size_t>(i)], one + other) << "frame " << i;
  }
  EXPECT_EQ(mixer.GetEndedSequence(1), 4U);
  EXPECT_NE(mixer.GetEndedSequence(0), 3U);
  EXPECT_EQ(mixer.GetFramesRendered(), 1600U);
}

TEST(MixerTest, EmptyLoopingClipEndsAtOnce) {
  // With no frames to advance through, a loop would never finish a pass, so the voice must end
  // even though it is set to loop.
  const std::vector<float> empty;
  Mixer mixer;
  mixer.Push(PlayCommand(0, empty, MixerCommand::START_NOW, 5, 1.0f, true));
  const std::vector<float> left = RenderLeft(mixer, 480, 1);
  EXPECT_EQ(FirstAbove(left, 0.0f), -1);
  EXPECT_EQ(mixer.GetEndedSequence(0), 5U);
}

TEST(MixerTest, GroupGainSilencesAtMinus80AndPassesUnityAtZero) {
  const std::vector<float> clip = MarkerClip(4000, 0.5f);
  Mixer mixer;
  MixerCommand play = PlayCommand(0, clip, 0, 1, 1.0f, true);
  play.group = 2;
  mixer.Push(play);
  const std::vector<float> unity = RenderLeft(mixer, 800, 1);
  EXPECT_EQ(unity[0], 1.0f);
  EXPECT_TRUE(std::all_of(unity.begin() + 1, unity.end(), [](float s) { return s == 0.5f; }));

  MixerCommand gain = VoiceCommand(MixerCommand::Type::SetGroupGain, 2, DecibelsToLinear(-80.0f));
  mixer.Push(gain);
  RenderLeft(mixer, 800, 1);  // the change is ramped across this block
  const std::vector<float> silent = RenderLeft(mixer, 800, 2);
  EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](float s) { return s == 0.0f; }));
}

// Every volume change, of a voice, a group or by a stop, is spread over the
// block: no step between neighbouring samples is larger than the change ÷
// the block length (on a constant signal).
TEST(MixerTest, VolumeChangesAreRampedAcrossOneBlock) {
  // On a constant 1.0 the output is the gain itself. The clip is looped because the three blocks,
  // 1440 frames, are longer than its 1000.
  const std::vector<float> dc(1000 * 2, 1.0f);
  struct Case {
    const char* what;
    MixerCommand change;
    float after;
  };
  const Case cases[] = {
      {"voice volume", VoiceCommand(MixerCommand::Type::SetVolume, 0, 0.2f), 0.2f},
      {"group gain", VoiceCommand(MixerCommand::Type::SetGroupGain, 0, 0.0f), 0.0f},
      {"stop", VoiceCommand(MixerCommand::Type::Stop, 0), 0.0f},
  };
  for (const Case& c : cases) {
    Mixer mixer;
    mixer.Push(PlayCommand(0, dc, 0, 1, 1.0f, true));
    RenderLeft(mixer, 480, 1);
    mixer.Push(c.change);
    const std::vector<float> left = RenderLeft(mixer, 480, 2);
    const float change = 1.0f - c.after;
    // Begins with the step from the previous block's last value, 1.0, so a jump right at the block
    // edge is caught too.
    float largest = 1.0f - left[0];
    for (std::size_t i = 1; i < left.size(); ++i) {
      largest = std::max(largest, std::fabs(left[i] - left[i - 1]));
    }
    EXPECT_LE(largest, change / 480.0f + 1e-6f) << c.what;
    EXPECT_NEAR(left[479], c.after, change / 480.0f + 1e-6f) << c.what;
    EXPECT_EQ(left[480], c.after) << c.what;
  }
}

TEST(MixerTest, SilentVoiceTakesANewVolumeAtOnce) {
  const std::vector<float> dc(1000 * 2, 1.0f);
  Mixer mixer;
  // The start falls on the first frame of the second block and must sound at 0.5 straight away:
  // there is no earlier sound to ramp from.
  mixer.Push(PlayCommand(0, dc, 800, 1, 0.5f));
  const std::vector<float> left = RenderLeft(mixer, 800, 2);
  EXPECT_EQ(left[800], 0.5f);
  EXPECT_EQ(left[801], 0.5f);
}

}  // namespace
}  // namespace kolva::testing
