/*
 * Checks how WAV files become clips: the sample values, the single error a broken file gives, and
 * the moment frames are really decoded. Input files are built in memory and written to a TempDir,
 * and one table of broken files feeds both LoadFile and CheckFile. The fixture tests go through an
 * AudioSystem, where a clip stays Opened until a source plays it. What happens then depends on who
 * listens: nothing is decoded offline without a listener, a block listener gets it decoded within
 * Play, and a device has it decoded on another thread.
 */
#include "platform/audio/AudioClip.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "WavWriter.hpp"
#include "platform/audio/AudioDevice.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/io/LogCapture.hpp"
#include "support/EngineFixture.hpp"
#include "testkit/TempDir.hpp"

namespace kolva::testing {
namespace {

TEST(AudioClipTest, StereoPcmAt48kKeepsEverySample) {
  TempDir dir;
  const std::string path = dir.Path() + "/beep.wav";
  WriteFile(path, MakeWav(WavSpec{}, Pcm16({16384, -16384, 8192, 0, -32768, 32767})));
  LogCapture log;
  const auto clip = AudioClip::LoadFile(path);
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(log.At(LogLevel::Error).empty());
  ASSERT_EQ(clip->GetFrameCount(), 3U);
  // Samples are scaled by 1/32768, so 16384 reads as 0.5, 8192 as 0.25 and -32768 as exactly -1.
  // Left and right alternate, which makes six values three frames.
  EXPECT_FLOAT_EQ(clip->GetSample(0), 0.5f);
  EXPECT_FLOAT_EQ(clip->GetSample(1), -0.5f);
  EXPECT_FLOAT_EQ(clip->GetSample(2), 0.25f);
  EXPECT_FLOAT_EQ(clip->GetSample(3), 0.0f);
  EXPECT_FLOAT_EQ(clip->GetSample(4), -1.0f);
  // 32767/32768 falls just short of 1, by about 0.00003, hence the wider tolerance.
  EXPECT_NEAR(clip->GetSample(5), 1.0f, 1e-4f);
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
  // The samples take 4000 * 2 = 8000 bytes, so a header that promises 64000 runs far past the end
  // of the file.
  truncated.declaredDataSize = 64000;
  WavSpec mp3;
  mp3.formatTag = 0x55;
  WavSpec twelveBits;
  twelveBits.bits = 12;
  WavSpec noChannels;
  noChannels.channels = 0;
  WavSpec mono24k;
  mono24k.channels = 1;
  // This file is well formed; it is in the table because mono at 24000 Hz is a layout the loader
  // refuses.
  mono24k.rate = 24000;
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
      {"mono-at-24k", MakeWav(mono24k, pcm)},
  };
}

TEST(AudioClipTest, BadFilesGiveOneErrorNamingTheFileAndNoClip) {
  TempDir dir;
  for (const BadWav& bad : BadWavs()) {
    const std::string path = dir.Path() + "/" + bad.name + ".wav";
    if (!bad.bytes.empty()) {
      std::vector<std::uint8_t> bytes = bad.bytes;
      // An empty vector already means that no file is written, so a file that exists but holds
      // nothing needs this one-byte entry to mark it.
      if (bytes.size() == 1) {
        bytes.clear();  // "empty": a file of zero bytes
      }
      WriteFile(path, bytes);
    }
    // A fresh capture for each entry makes the count of one error hold per file, not for the table
    // as a whole.
    LogCapture log;
    EXPECT_EQ(AudioClip::LoadFile(path), nullptr) << bad.name;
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
  // Loading the same broken path again must not log again: the failure is remembered, and the Play
  // without a clip below adds no error either.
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
  // This compares pointers, so equal contents in two separate clips would not pass. The first clip
  // is still held here, so the test covers sharing of a live clip.
  EXPECT_EQ(audio.LoadClip(path), first);
}

/// A sound device that renders nothing by itself: the test renders the
/// mixer when it wants, as the device's thread would.
class HandDevice final : public AudioDevice {
 public:
  const std::string& GetDriver() const override { return m_Name; }
  void Start() override {}

 private:
  // GetDriver returns a reference, so the name has to live as long as the device.
  std::string m_Name = "hand";
};

class ClipLoadingTest : public EngineFixture {
 protected:
  /// A 16-bit stereo file of `seconds` of a steady 0.25.
  std::string WriteTone(const std::string& name, double seconds) {
    std::string path = m_Dir.Path() + "/" + name;
    // Half a second gives 24000 frames and 48000 samples. The cast comes before the doubling, so
    // the count stays even and no frame is left with one channel.
    const auto samples = static_cast<std::size_t>(seconds * 48000.0) * 2;
    WriteFile(path, MakeWav(WavSpec{}, Pcm16(std::vector<std::int16_t>(samples, 8192))));
    return path;
  }
  AudioSource& Source(const std::shared_ptr<const AudioClip>& clip) {
    AudioSource& source = GetScene().CreateObject("sfx").AddComponent<AudioSource>();
    source.SetClip(clip);
    return source;
  }

  // Loading reads the header alone and the samples are read when the clip plays, so the folder
  // must last for the whole test and not just for WriteTone.
  TempDir m_Dir;
};

TEST_F(ClipLoadingTest, NothingIsDecodedUntilAClipPlaysNorWhereNobodyListens) {
  AudioSystem& audio = GetEngine().AddSystem(AudioSystem::CreateOffline(), StepPhase::EndOfStep);
  const auto clip = audio.LoadClip(WriteTone("tone.wav", 0.5));
  ASSERT_NE(clip, nullptr);
  // Loading reads the header alone (a missing or broken file is one error
  // at start-up); no frame is decoded before the clip plays.
  EXPECT_EQ(clip->GetState(), AudioClip::State::Opened);
  EXPECT_EQ(clip->GetFrameCount(), 24000u);
  AudioSource& source = Source(clip);
  source.Play();
  // Offline without a listener, the clip plays silently for exactly its length.
  EXPECT_EQ(clip->GetDecodedBytes(), 0u);
  // At 800 frames a step the 24000 frames last 30 steps: the clip still plays after 29 and has
  // ended after 31.
  RunSteps(29);
  EXPECT_TRUE(source.IsPlaying());
  RunSteps(2);
  EXPECT_FALSE(source.IsPlaying());

  float loudest = 0.0f;
  audio.SetBlockListener([&](const float* samples, int frames, std::uint64_t) {
    for (int i = 0; i < 2 * frames; ++i) {
      loudest = std::max(loudest, std::abs(samples[i]));
    }
  });
  source.Play();  // somebody listens: decoded whole, at once, in step
  EXPECT_EQ(clip->GetState(), AudioClip::State::Decoded);
  EXPECT_EQ(clip->GetDecodedBytes(), 24000u * 2 * sizeof(std::int16_t));
  RunSteps(2);
  EXPECT_FLOAT_EQ(loudest, 0.25f);
}

TEST_F(ClipLoadingTest, ThroughASoundDeviceClipsDecodeOnTheirOwnThreadAndLongOnesAreGivenBackAfterPlaying) {
  AudioSystem& audio = GetEngine().AddSystem(AudioSystem::CreateOffline(), StepPhase::EndOfStep);
  audio.AttachDevice(std::make_unique<HandDevice>(), AudioSystem::Output::Device);
  const auto shortClip = audio.LoadClip(WriteTone("short.wav", 0.5));
  const auto longClip = audio.LoadClip(WriteTone("long.wav", 6.0));
  AudioSource& shortSource = Source(shortClip);
  AudioSource& longSource = Source(longClip);
  shortSource.Play();
  longSource.Play();
  // Play only sets the decoding going here, so without this wait the states below would depend on
  // how fast the other thread runs.
  audio.WaitForDecoding();
  EXPECT_EQ(shortClip->GetState(), AudioClip::State::Decoded);
  ASSERT_EQ(longClip->GetState(), AudioClip::State::Decoded);
  EXPECT_FLOAT_EQ(longClip->GetSample(2 * 200000), 0.25f);

  std::vector<float> block(2 * 4800);
  float loudest = 0.0f;
  // Each block is 4800 frames, a tenth of a second, so 70 of them outlast the six-second clip. The
  // step after each render gives the system its turn to notice that a voice has ended and to give
  // the long clip's samples back.
  for (int i = 0; i < 70; ++i) {  // seven seconds, rendered as the device would
    audio.GetMixer().Render(block.data(), 4800);
    loudest = std::max(loudest, *std::max_element(block.begin(), block.end()));
    RunSteps(1);
  }
  EXPECT_FLOAT_EQ(loudest, 0.5f);  // both together
  EXPECT_FALSE(longSource.IsPlaying());
  EXPECT_EQ(longClip->GetDecodedBytes(), 0u) << "nobody plays the long clip any more";
  EXPECT_EQ(shortClip->GetState(), AudioClip::State::Decoded) << "short sounds stay";
  longSource.Play();  // and it comes back when it plays again
  audio.WaitForDecoding();
  EXPECT_EQ(longClip->GetState(), AudioClip::State::Decoded);
}

TEST(AudioClipCheckTest, TheDataCheckDecodesEachFileToItsEnd) {
  TempDir dir;
  const std::string good = dir.Path() + "/good.wav";
  WriteFile(good, MakeWav(WavSpec{}, Pcm16(std::vector<std::int16_t>(4000, 100))));
  std::string error;
  EXPECT_TRUE(AudioClip::CheckFile(good, error)) << error;
  for (const BadWav& bad : BadWavs()) {
    SCOPED_TRACE(bad.name);
    const std::string path = dir.Path() + "/" + bad.name + ".wav";
    if (bad.bytes.size() > 1) {
      WriteFile(path, bad.bytes);
    }
    // Cleared so that a message left by the previous entry cannot satisfy the check that this one
    // reported something.
    error.clear();
    EXPECT_FALSE(AudioClip::CheckFile(path, error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace kolva::testing
