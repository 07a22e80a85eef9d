#include "world/Manticore.hpp"

#include <gtest/gtest.h>

#include "WorldTest.hpp"

namespace kolva::testing {
namespace {

class ManticoreTest : public WorldTest {};

TEST_F(ManticoreTest, ClimbsAndDivesBetweenTheScaledBounds) {
  GameObject& object = Make("Manticore");
  object.SetActive(true);
  auto& manticore = *object.GetComponent<Manticore>();
  // Above the middle (0) of its bounds (-1, 1), it starts with -ySpeed...
  manticore.Init(12.0f, 0.5f, 1.0f, 1.0f, -1.0f, 1.0f, 0);
  EXPECT_EQ(manticore.GetYSpeed(), -1.0f);
  EXPECT_EQ(object.GetTransform().GetPosition(), Vec2(12.0f, 0.5f));
  // ...which climbs while the world moves left, until 2 x 1, then dives
  // until 1.5 x -1, then climbs again.
  std::vector<int> turns;  // +1: turned to climb, -1: turned to dive
  float previous = 0.5f;
  int direction = +1;
  for (int i = 0; i < 200; ++i) {
    manticore.MoveEnemy(-0.1f);
    const float y = object.GetTransform().GetPosition().y;
    ASSERT_LE(y, 2.0f + 0.11f);
    ASSERT_GE(y, -1.5f - 0.11f);
    const int now = y > previous ? +1 : -1;
    if (now != direction) {
      turns.push_back(now);
      EXPECT_TRUE(now == -1 ? previous >= 2.0f - 1e-4f : previous <= -1.5f + 1e-4f) << previous;
      direction = now;
    }
    previous = y;
  }
  ASSERT_GE(turns.size(), 3u);
  EXPECT_EQ(turns[0], -1);
  EXPECT_EQ(turns[1], +1);
  EXPECT_NEAR(object.GetTransform().GetPosition().x, 12.0f - 200 * 0.1f, 1e-3f);
}

TEST_F(ManticoreTest, AtOrBelowTheMiddleItStartsTheOtherWay) {
  GameObject& object = Make("Manticore");
  object.SetActive(true);
  auto& manticore = *object.GetComponent<Manticore>();
  manticore.Init(12.0f, 0.0f, 1.3f, 2.0f, -1.0f, 1.0f, 0);
  EXPECT_EQ(manticore.GetYSpeed(), 2.0f);
  EXPECT_EQ(manticore.SpeedMultiplier, 1.3f);
  manticore.MoveEnemy(-0.1f);
  EXPECT_FLOAT_EQ(object.GetTransform().GetPosition().y, -0.2f);
  EXPECT_FLOAT_EQ(object.GetTransform().GetPosition().x, 12.0f - 0.13f);
}

}  // namespace
}  // namespace kolva::testing
