#include "platform/audio/AudioClip.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "WavWriter.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/io/LogCapture.hpp"
#include "support/EngineFixture.hpp"
#include "support/TempDir.hpp"

namespace kolva::testing {
namespace {

TEST(AudioClipTest, StereoPcmAt48kKeepsEverySample) {
  TempDir dir;
  const std::string path = dir.Path() + "/beep.wav";
  WriteFile(path, MakeWav(WavSpec{}, Pcm16({16384, -16384, 8192, 0, -32768, 32767})));
  LogCapture log;
  const auto clip = AudioClip::LoadWav(path);
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(log.At(LogLevel::Error).empty());
  ASSERT_EQ(clip->GetFrameCount(), 3U);
  const float* s = clip->GetSamples();
  EXPECT_FLOAT_EQ(s[0], 0.5f);
  EXPECT_FLOAT_EQ(s[1], -0.5f);
  EXPECT_FLOAT_EQ(s[2], 0.25f);
  EXPECT_FLOAT_EQ(s[3], 0.0f);
  EXPECT_FLOAT_EQ(s[4], -1.0f);
  EXPECT_NEAR(s[5], 1.0f, 1e-4f);
}

TEST(AudioClipTest, MonoAtAnotherRateBecomesStereoAt48kWithTheSameLength) {
  TempDir dir;
  const std::string path = dir.Path() + "/mono.wav";
  WavSpec layout;
  layout.channels = 1;
  layout.rate = 24000;
  WriteFile(path, MakeWav(layout, Pcm16(std::vector<std::int16_t>(2400, 8192))));  // 0.1 s of 0.25
  const auto clip = AudioClip::LoadWav(path);
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(clip->GetLength(), 0.1, 0.001);
  const std::uint32_t middle = clip->GetFrameCount() / 2;
  EXPECT_NEAR(clip->GetSamples()[2 * middle], 0.25f, 0.01f);
  EXPECT_NEAR(clip->GetSamples()[2 * middle + 1], 0.25f, 0.01f);
}

struct BadWav {
  const char* name;
  std::vector<std::uint8_t> bytes;  // empty: no file at all
};

std::vector<BadWav> BadWavs() {
  const std::vector<std::uint8_t> pcm = Pcm16(std::vector<std::int16_t>(4000, 1000));
  WavSpec rifx;
  rifx.riff = "RIFX";
  WavSpec avi;
  avi.wave = "AVI ";
  WavSpec truncated;
  truncated.declaredDataSize = 64000;
  WavSpec mp3;
  mp3.formatTag = 0x55;
  WavSpec twelveBits;
  twelveBits.bits = 12;
  WavSpec noChannels;
  noChannels.channels = 0;
  const std::string text = "this is not a sound at all";
  const std::vector<std::uint8_t> good = MakeWav(WavSpec{}, pcm);
  return {
      {"missing", {}},
      {"empty", {0}},
      {"text", std::vector<std::uint8_t>(text.begin(), text.end())},
      {"rifx-header", MakeWav(rifx, pcm)},
      {"not-wave", MakeWav(avi, pcm)},
      {"truncated", MakeWav(truncated, pcm)},
      {"header-only", std::vector<std::uint8_t>(good.begin(), good.begin() + 30)},
      {"mp3-inside", MakeWav(mp3, pcm)},
      {"12-bit", MakeWav(twelveBits, pcm)},
      {"no-channels", MakeWav(noChannels, pcm)},
  };
}

TEST(AudioClipTest, BadFilesGiveOneErrorNamingTheFileAndNoClip) {
  TempDir dir;
  for (const BadWav& bad : BadWavs()) {
    const std::string path = dir.Path() + "/" + bad.name + ".wav";
    if (!bad.bytes.empty()) {
      std::vector<std::uint8_t> bytes = bad.bytes;
      if (bytes.size() == 1) {
        bytes.clear();  // "empty": a file of zero bytes
      }
      WriteFile(path, bytes);
    }
    LogCapture log;
    EXPECT_EQ(AudioClip::LoadWav(path), nullptr) << bad.name;
    const std::vector<std::string> errors = log.At(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1U) << bad.name;
    EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
  }
}

class ClipCacheTest : public EngineFixture {};

TEST_F(ClipCacheTest, BrokenFileIsReportedOnceAndItsSourceStaysSilent) {
  TempDir dir;
  const std::string path = dir.Path() + "/broken.wav";
  WriteFile(path, {'R', 'I', 'F', 'F', 1, 2});
  AudioSystem& audio = GetEngine().AddSystem(AudioSystem::CreateOffline(), StepPhase::EndOfStep);
  float loudest = 0.0f;
  audio.SetBlockListener([&](const float* s, int frames, std::uint64_t) {
    for (int i = 0; i < frames * 2; ++i) {
      loudest = std::max(loudest, std::abs(s[i]));
    }
  });
  LogCapture log;
  AudioSource& source = GetScene().CreateObject("sfx").AddComponent<AudioSource>();
  source.SetClip(audio.LoadClip(path));
  source.SetClip(audio.LoadClip(path));
  EXPECT_EQ(source.GetClip(), nullptr);
  source.Play();
  RunSteps(10);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(loudest, 0.0f);
  EXPECT_EQ(log.At(LogLevel::Error).size(), 1U);
  EXPECT_EQ(GetEngine().GetStepCount(), 10U);
}

TEST_F(ClipCacheTest, SameFileIsDecodedOnceAndShared) {
  TempDir dir;
  const std::string path = dir.Path() + "/ok.wav";
  WriteFile(path, MakeWav(WavSpec{}, Pcm16({1, 2, 3, 4})));
  AudioSystem& audio = GetEngine().AddSystem(AudioSystem::CreateOffline(), StepPhase::EndOfStep);
  const auto first = audio.LoadClip(path);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(audio.LoadClip(path), first);
}

}  // namespace
}  // namespace kolva::testing
