#include "platform/engine/StepProfile.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/engine/Engine.hpp"

namespace kolva {
namespace {

using namespace std::chrono_literals;
using Clock = StepProfile::Clock;

TEST(StepProfileTest, KeepsTheLastTimeOfEachPhaseAndItsAverageOverTheLastWholeSecond) {
  StepProfile profile;
  const Clock::time_point t0{};
  // Half a second of steps: update takes 2 ms, then 4 ms; no second yet.
  profile.Record(ProfilePhase::Update, t0, t0 + 2ms);
  profile.Record(ProfilePhase::Physics, t0 + 2ms, t0 + 3ms);
  profile.Record(ProfilePhase::Update, t0 + 500ms, t0 + 504ms);
  EXPECT_FLOAT_EQ(profile.GetLast(ProfilePhase::Update), 0.004f);
  EXPECT_FLOAT_EQ(profile.GetLast(ProfilePhase::Physics), 0.001f);
  EXPECT_FLOAT_EQ(profile.GetLastStep(), 0.005f);
  EXPECT_EQ(profile.GetAverage(ProfilePhase::Update), 0.0f);

  // The first note past the second publishes the window's averages.
  profile.Record(ProfilePhase::Render, t0 + 999ms, t0 + 1001ms);
  EXPECT_FLOAT_EQ(profile.GetAverage(ProfilePhase::Update), 0.003f);
  EXPECT_FLOAT_EQ(profile.GetAverage(ProfilePhase::Physics), 0.001f);
  EXPECT_FLOAT_EQ(profile.GetAverageStep(), 0.004f);
  EXPECT_EQ(profile.GetRunsPerSecond(ProfilePhase::Update), 2);
  EXPECT_EQ(profile.GetAverage(ProfilePhase::Present), 0.0f);  // never ran
  EXPECT_FLOAT_EQ(profile.GetLast(ProfilePhase::Render), 0.002f);

  // The next window starts over: the render just noted is its first run,
  // and a phase that stops running averages 0 a second later.
  profile.Record(ProfilePhase::Update, t0 + 1500ms, t0 + 1510ms);
  profile.Record(ProfilePhase::Input, t0 + 2001ms, t0 + 2002ms);
  EXPECT_FLOAT_EQ(profile.GetAverage(ProfilePhase::Update), 0.010f);
  EXPECT_FLOAT_EQ(profile.GetAverage(ProfilePhase::Render), 0.002f);
  EXPECT_EQ(profile.GetAverage(ProfilePhase::Physics), 0.0f);
  EXPECT_EQ(profile.GetRunsPerSecond(ProfilePhase::Physics), 0);
}

TEST(StepProfileTest, TheFrameIntervalIsTheTimeBetweenTheEndsOfTwoPresents) {
  StepProfile profile;
  const Clock::time_point t0{};
  profile.Record(ProfilePhase::Present, t0, t0 + 1ms);
  EXPECT_LT(profile.GetLastFrameInterval(), 0.0f);  // one frame shown: no interval yet
  profile.Record(ProfilePhase::Render, t0 + 10ms, t0 + 12ms);
  profile.Record(ProfilePhase::Present, t0 + 12ms, t0 + 21ms);
  EXPECT_FLOAT_EQ(profile.GetLastFrameInterval(), 0.020f);
  profile.Record(ProfilePhase::Present, t0 + 40ms, t0 + 41ms);
  EXPECT_FLOAT_EQ(profile.GetLastFrameInterval(), 0.020f);
}

// A physics phase that spins for 2 ms of the monotonic clock.
class SlowPhysics final : public EngineSystem {
 public:
  void OnStep(Engine& /*engine*/) override {
    const Clock::time_point until = Clock::now() + 2ms;
    while (Clock::now() < until) {
    }
  }
};

TEST(StepProfileTest, TheEngineTimesEachPartOfTheStepIntoItsOwnPhase) {
  Engine engine;
  engine.AddSystem(std::make_unique<SlowPhysics>(), StepPhase::Physics);
  engine.RunSteps(2);
  const StepProfile& profile = engine.GetProfile();
  EXPECT_GE(profile.GetLast(ProfilePhase::Physics), 0.0019f);
  EXPECT_GE(profile.GetLastStep(), profile.GetLast(ProfilePhase::Physics));
  // The frame's parts are the program's loop's to note.
  EXPECT_EQ(profile.GetLast(ProfilePhase::Render), 0.0f);
  EXPECT_EQ(profile.GetLast(ProfilePhase::Present), 0.0f);
}

TEST(StepProfileTest, AScopeNotesTheTimeItLived) {
  StepProfile profile;
  {
    const ProfileScope scope(profile, ProfilePhase::Present);
    const Clock::time_point until = Clock::now() + 1ms;
    while (Clock::now() < until) {
    }
  }
  EXPECT_GE(profile.GetLast(ProfilePhase::Present), 0.0009f);
  EXPECT_STREQ(ToString(ProfilePhase::LateUpdate), "late update");
}

}  // namespace
}  // namespace kolva
