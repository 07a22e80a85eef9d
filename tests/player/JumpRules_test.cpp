#include "player/JumpRules.hpp"

#include <gtest/gtest.h>

#include "PlayerTest.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "player/Player.hpp"

namespace kolva::testing {
namespace {

// The rules read from the shipped steed are the ones it jumps by: a press,
// then a double jump near the top, stepped by the rules alongside the game,
// lands where and when the steed lands.
TEST_F(PlayerTest, TheJumpRulesStepTheSteedsOwnFlight) {
  const JumpRules rules = Steed().GetJumpRules();
  EXPECT_EQ(rules.maxJumps, Steed().m_MaxJumps);
  EXPECT_FLOAT_EQ(rules.jumpHeight, Steed().m_JumpHeight);
  EXPECT_FLOAT_EQ(rules.ground, Player::GROUND_HEIGHT);
  EXPECT_GT(rules.hitTop, rules.hitBottom);
  EXPECT_GT(rules.sensorDepth, 0.0f);

  Tap();
  RunSteps(1);  // served in the step after the press: the launch
  float y = SteedY();
  float v = SteedVelocityY();
  EXPECT_FLOAT_EQ(v, rules.jumpVelocity);
  bool landed = false;
  for (int step = 0; step < 200 && !landed; ++step) {
    if (step == 20) {
      Tap();  // a double jump, served after the next step's physics
    } else {
      RunSteps(1);
    }
    landed = rules.Fall(y, v);
    if (step == 21) {
      v = rules.jumpVelocity;
      ASSERT_FLOAT_EQ(SteedVelocityY(), v);
    }
    if (!landed) {
      ASSERT_FALSE(Steed().IsGrounded()) << "the steed landed before the rules did, step " << step;
      ASSERT_NEAR(SteedY(), y, 1e-3f) << "step " << step;
    }
  }
  ASSERT_TRUE(landed);
  EXPECT_TRUE(RunUntilLanded(2)) << "the rules landed the steed before the game did";
}

TEST(JumpRulesTest, AJumpRisesItsHeightAndLastsItsFlight) {
  struct Case {
    float gravity;
    float height;
  };
  for (const Case c : {Case{24.525f, 2.0f}, Case{9.81f, 2.0f}, Case{24.525f, 3.0f}}) {
    SCOPED_TRACE(c.height);
    JumpRules rules;
    rules.gravity = c.gravity;
    rules.jumpHeight = c.height;
    rules.jumpVelocity = rules.LaunchSpeed(rules.fixedStep);
    float y = rules.ground;
    float v = rules.jumpVelocity;
    float peak = y;
    int steps = 1;
    while (!rules.Fall(y, v)) {
      peak = std::max(peak, y);
      ++steps;
    }
    EXPECT_NEAR(peak - rules.ground, c.height, 0.01f * c.height);
    EXPECT_EQ(steps, rules.FlightSteps());
    EXPECT_EQ(y, rules.ground);
    EXPECT_EQ(v, 0.0f);
  }
}

}  // namespace
}  // namespace kolva::testing
