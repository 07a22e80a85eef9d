/*
 * Checks how scaled and unscaled time part ways as the scale changes, and how out-of-range
 * settings are clamped.
 */
#include "platform/time/Clock.hpp"

#include <gtest/gtest.h>

namespace kolva {
namespace {

TEST(ClockTest, ScaledTimeFollowsTheScaleAndZeroPauses) {
  Clock clock;
  clock.Advance(0.5f);
  EXPECT_FLOAT_EQ(clock.GetDeltaTime(), 0.5f);
  clock.SetTimeScale(0.0f);
  clock.Advance(0.5f);
  EXPECT_FLOAT_EQ(clock.GetDeltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(clock.GetUnscaledDeltaTime(), 0.5f);
  // The paused frame adds 0.5 to unscaled time only, yet it still counts among the three frames
  // below.
  EXPECT_DOUBLE_EQ(clock.GetTime(), 0.5);
  EXPECT_DOUBLE_EQ(clock.GetUnscaledTime(), 1.0);
  clock.SetTimeScale(-3.0f);
  EXPECT_EQ(clock.GetTimeScale(), 0.0f);
  clock.SetTimeScale(2.0f);
  clock.Advance(0.25f);
  EXPECT_FLOAT_EQ(clock.GetDeltaTime(), 0.5f);
  EXPECT_EQ(clock.GetFrameCount(), 3U);
  clock.SetTargetFrameRate(0);
  EXPECT_EQ(clock.GetTargetFrameRate(), 1);
}

}  // namespace
}  // namespace kolva
