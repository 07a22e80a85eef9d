#include "platform/backend/sdl/SdlAudioDevice.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/backend/sdl/SdlAudioStarter.hpp"
#include "platform/io/LogCapture.hpp"
#include "support/EngineFixture.hpp"

namespace kolva::testing {
namespace {

// Waits (bounded) for SDL's audio thread to have rendered `frames`. Only
// progress is checked, never how fast it came: the dummy driver's pace is
// not the wall clock's.
bool WaitForFrames(const AudioSystem& audio, std::uint64_t frames) {
  // Up to 2000 sleeps of at least 5 ms, so a device that never renders fails the test after ten
  // seconds or more instead of hanging it.
  for (int i = 0; i < 2000 && audio.GetFramesRendered() < frames; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Asked again because the loop also ends when its tries run out.
  return audio.GetFramesRendered() >= frames;
}

class SdlAudioDeviceTest : public EngineFixture {};

TEST_F(SdlAudioDeviceTest, DummyDriverRunsTheMixerOnSdlsThreadAndCloses) {
  LogCapture log;
  AudioSystem& audio = GetEngine().AddSystem(SdlAudioDevice::CreateSystem("dummy"), StepPhase::EndOfStep);
  ASSERT_EQ(audio.GetOutput(), AudioSystem::Output::Silent);
  EXPECT_EQ(log.Count(LogLevel::Info, "[Audio] No sound device, running silent"), 1);
  EXPECT_TRUE(log.At(LogLevel::Error).empty());

  // 4800 frames of two channels; the wait below counts frames, not single samples.
  std::vector<float> tone(4800 * 2, 0.25f);
  AudioSource& source = GetScene().CreateObject("tone").AddComponent<AudioSource>();
  source.SetClip(std::make_shared<const AudioClip>("tone", std::move(tone)));
  source.PlayScheduled(audio.GetAudioTime() + 0.01);
  EXPECT_TRUE(source.IsPlaying());
  // Besides the clip's 4800 frames, four device buffers leave room for the slightly later start
  // and for rendering in whole buffers.
  ASSERT_TRUE(WaitForFrames(audio, audio.GetFramesRendered() + 4 * AudioSystem::DEVICE_BUFFER_FRAMES + 4800));
  RunSteps(1);
  EXPECT_FALSE(source.IsPlaying()) << "the clip has been rendered to its end";
  EXPECT_GT(audio.GetAudioTime(), 0.0);
  const std::uint64_t before = audio.GetFramesRendered();
  RunSteps(3);  // stepping does not render: the device does
  // The thread may render more at any moment, so no exact count can be expected, only that it is a
  // whole number of device buffers.
  EXPECT_EQ(audio.GetFramesRendered() % AudioSystem::DEVICE_BUFFER_FRAMES, 0U);
  EXPECT_GE(audio.GetFramesRendered(), before);
}

TEST_F(SdlAudioDeviceTest, TheDefaultDeviceOpensWithoutTheSoundLibrarysOwnLinesOnStderr) {
  // On a machine without a sound card ALSA itself would print "ALSA lib ...
  // Unknown PCM default" as SDL tries it; with one, nothing is said anyway.
  std::unique_ptr<AudioSystem> audio = AudioSystem::CreateOffline();
  AudioSystem::Output output = AudioSystem::Output::Offline;
  std::vector<std::string> lines;
  ::testing::internal::CaptureStderr();
  std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::OpenBest(audio->GetMixer(), {}, output, lines);
  device.reset();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "");
  EXPECT_FALSE(lines.empty()) << "what happened is kept for the log";
}

TEST_F(SdlAudioDeviceTest, UnknownDriverFallsBackToOfflineWithOneInfoLine) {
  LogCapture log;
  AudioSystem& audio = GetEngine().AddSystem(SdlAudioDevice::CreateSystem("no-such-driver"), StepPhase::EndOfStep);
  EXPECT_EQ(audio.GetOutput(), AudioSystem::Output::Offline);
  EXPECT_EQ(log.Count(LogLevel::Info, "[Audio] No sound device, running silent"), 1);
  RunSteps(2);
  EXPECT_EQ(audio.GetFramesRendered(), 2U * AudioSystem::OFFLINE_STEP_FRAMES);
}

TEST_F(SdlAudioDeviceTest, TheStarterOpensTheDeviceInTheBackgroundAndHandsItOverBetweenSteps) {
  LogCapture log;
  AudioSystem& audio = GetEngine().AddSystem(AudioSystem::CreateOffline(), StepPhase::EndOfStep);
  auto& starter = GetEngine().AddSystem(std::make_unique<SdlAudioStarter>(audio), StepPhase::EndOfStep);
  EXPECT_TRUE(audio.IsAudible()) << "clips that play meanwhile are decoded for the device";
  // Bounded at 400 tries; the engine has to keep stepping, since the device is handed over between
  // steps.
  for (int i = 0; i < 400 && !starter.IsDone(); ++i) {
    RunSteps(1);  // offline until the device is there
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(starter.IsDone());
  EXPECT_NE(audio.GetOutput(), AudioSystem::Output::Offline);  // a sound card, or SDL's dummy driver
  // Read after the handover: no step runs during the wait, so the two further buffers can only
  // come from the device.
  const std::uint64_t frames = audio.GetFramesRendered();
  EXPECT_TRUE(WaitForFrames(audio, frames + 2 * AudioSystem::DEVICE_BUFFER_FRAMES));
  EXPECT_TRUE(log.At(LogLevel::Error).empty());
}

}  // namespace
}  // namespace kolva::testing
