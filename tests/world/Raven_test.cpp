/*
 * Checks the raven's flight: MoveEnemy shifts x by the distance it is given, while y is computed
 * afresh from the game clock. Height therefore depends on the clock and the raven's own offset,
 * not on how often or how far it was moved.
 */
#include "world/Raven.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "WorldTest.hpp"

namespace kolva::testing {
namespace {

class RavenTest : public WorldTest {
 protected:
  Raven& Spawned(float y) {
    GameObject& object = Make("Raven");
    object.SetActive(true);
    auto& raven = *object.GetComponent<Raven>();
    raven.Init(12.0f, y, 1.0f, 2.0f, 0.0f, 2.0f, 0);
    return raven;
  }
};

TEST_F(RavenTest, BobsOnTheSineOfTheGameClockWithItsOwnPhase) {
  Raven& a = Spawned(1.5f);  // above the middle: the phase runs backwards
  Raven& b = Spawned(0.5f);
  EXPECT_EQ(a.GetYSpeed(), -2.0f);
  EXPECT_EQ(b.GetYSpeed(), 2.0f);
  EXPECT_GE(a.offset, 0.0f);
  EXPECT_LE(a.offset, 100.0f);
  EXPECT_NE(a.offset, b.offset);
  float low = 3.0f;
  float high = -1.0f;
  for (int i = 0; i < 240; ++i) {
    RunSteps(1);
    for (Raven* raven : {&a, &b}) {
      raven->MoveEnemy(-0.1f);
      const auto t = static_cast<float>(GetClock().GetTime());
      // Adding 1 and halving maps the sine from -1..1 to 0..1, and the factor 2 stretches that to
      // the height band: a sine of 0 gives y = 1.
      const float expected = 2.0f * (std::sin(t * raven->GetYSpeed() + raven->offset) + 1.0f) * 0.5f;
      ASSERT_NEAR(raven->GetTransform().GetPosition().y, expected, 1e-4f) << i;
    }
    low = std::min(low, a.GetTransform().GetPosition().y);
    high = std::max(high, a.GetTransform().GetPosition().y);
  }
  // Four seconds at 2 rad/s pass the whole band.
  EXPECT_LT(low, 0.05f);
  // Four seconds turn the phase by 8 rad, more than a full circle of about 6.28, so both ends are
  // met whatever the offset.
  EXPECT_GT(high, 1.95f);
  EXPECT_NEAR(a.GetTransform().GetPosition().x, 12.0f - 240 * 0.1f, 1e-3f);
}

TEST_F(RavenTest, StandsStillWhileTheClockDoes) {
  Raven& raven = Spawned(1.0f);
  RunSteps(10);
  raven.MoveEnemy(0.0f);
  const float y = raven.GetTransform().GetPosition().y;
  GetClock().SetTimeScale(0.0f);
  RunSteps(30);
  // The height is still recomputed here, but from an unchanged time, so it has to match exactly.
  raven.MoveEnemy(0.0f);
  EXPECT_EQ(raven.GetTransform().GetPosition().y, y);
}

}  // namespace
}  // namespace kolva::testing
