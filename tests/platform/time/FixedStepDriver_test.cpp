/*
 * Checks how frame times turn into whole fixed steps, and when accumulated time is dropped.
 */
#include "platform/time/FixedStepDriver.hpp"

#include <gtest/gtest.h>

namespace kolva {
namespace {

TEST(FixedStepDriverTest, A120HzDisplayRunsOneStepEveryOtherFrame) {
  FixedStepDriver driver(1.0 / 60.0);
  int steps = 0;
  for (int frame = 0; frame < 120; ++frame) {
    steps += driver.Advance(1.0 / 120.0);
  }
  EXPECT_NEAR(steps, 60, 1);
}

TEST(FixedStepDriverTest, CatchUpIsCappedAndAStallResets) {
  FixedStepDriver driver(1.0 / 60.0, 4, 0.25);
  EXPECT_EQ(driver.Advance(0.2), 4);  // 12 steps due, capped, rest dropped
  EXPECT_EQ(driver.GetAccumulated(), 0.0);
  EXPECT_EQ(driver.Advance(5.0), 1);  // a stall: one step and afresh
  EXPECT_EQ(driver.GetAccumulated(), 0.0);
  // Two advances of 0.01 make 0.02, more than the 1/60 step, so without Reset the second would
  // return 1.
  driver.Advance(0.01);
  driver.Reset();
  EXPECT_EQ(driver.Advance(0.01), 0);
}

}  // namespace
}  // namespace kolva
