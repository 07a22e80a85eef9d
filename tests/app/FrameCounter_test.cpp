#include "app/FrameCounter.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace kolva::testing {
namespace {

using namespace std::chrono_literals;

// A hundred frames 16.7 ms apart and two hitches: the 99th percentile
// stays with the steady frames, the longest and the count see the hitches.
TEST(FrameCounterTest, HitchesShowInTheMaximumAndTheCountNotInTheSteadyFrames) {
  FrameCounter frames;
  auto now = std::chrono::steady_clock::time_point{} + 1h;
  frames.CountAt(now);  // the first frame starts the clock
  for (int i = 0; i < 200; ++i) {
    now += i == 50 ? 40ms : i == 120 ? 130ms : 16700us;
    frames.CountAt(now);
  }
  EXPECT_EQ(frames.GetIntervals(), 200u);
  EXPECT_EQ(frames.GetHitches(), 2u);
  EXPECT_NEAR(frames.GetMaxMs(), 130.0, 1e-6);
  EXPECT_NEAR(frames.GetPercentileMs(0.99), 16.8, 0.05);  // the bin's upper edge
  EXPECT_NEAR(frames.GetPercentileMs(1.0), 100.0, 0.05);  // the last bin holds the rest
}

}  // namespace
}  // namespace kolva::testing
