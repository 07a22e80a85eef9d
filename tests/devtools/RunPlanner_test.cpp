#include "devtools/RunPlanner.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kolva::testing {
namespace {

// The steed of the shipped data: jump 2.0, gravity 9.81 × 2.5, at x = −5.
constexpr float SPEED = 7.5f;  // loop 1
constexpr float STEP = 1.0f / 60.0f;

/// A ground obstacle `width` × `height` standing on the walking line with
/// its left edge at `x`, coming with the ground.
RunPlanner::Object Fence(float x, float width, float height) {
  RunPlanner::Object o;
  o.x0 = x;
  o.x1 = x + width;
  o.y0 = -3.0f;
  o.y1 = -3.0f + height;
  o.y = -3.0f;
  o.dx = -SPEED * STEP;
  o.worldStep = o.dx;
  return o;
}

RunPlanner::Object Apple(float x, float y) {
  RunPlanner::Object o = Fence(x - 0.28f, 0.56f, 0.56f);
  o.y0 = y - 0.28f;
  o.y1 = y + 0.28f;
  o.y = y;
  o.danger = false;
  o.value = 1.0f;
  return o;
}

/// Says whether the presses of the last plan are the ones a player could
/// make: in order, `gap` steps apart at least.
void ExpectPressesInOrder(const RunPlanner& planner, int gap = 2) {
  for (int i = 1; i < planner.GetPressCount(); ++i) {
    EXPECT_GE(planner.GetPress(i), planner.GetPress(i - 1) + gap) << "press " << i;
  }
}

TEST(RunPlannerTest, ClearsWhatComesWithTheFewestPresses) {
  struct Case {
    std::string name;
    std::vector<RunPlanner::Object> objects;
    int minPresses;
    int maxPresses;
  };
  const std::vector<Case> cases = {
      {"nothing", {}, 0, 0},
      {"a fence far off", {Fence(30.0f, 0.9f, 0.8f)}, 0, 0},
      {"a fence", {Fence(2.0f, 0.9f, 0.8f)}, 1, 1},
      {"the tall double fence", {Fence(2.0f, 2.1f, 1.3f)}, 1, 2},
      {"two fences a jump apart", {Fence(0.0f, 0.9f, 0.8f), Fence(6.5f, 0.9f, 0.8f)}, 2, 3},
      {"a pit", {Fence(0.0f, 1.4f, 0.05f)}, 1, 1},
  };
  RunPlanner planner;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunPlanner::Result result = planner.Plan(RunPlanner::Steed{}, c.objects, 10.0, 1, 0);
    EXPECT_TRUE(result.survives);
    EXPECT_GE(planner.GetPressCount(), c.minPresses);
    EXPECT_LE(planner.GetPressCount(), c.maxPresses);
    EXPECT_FALSE(result.usesInvincibility);
    ExpectPressesInOrder(planner);
  }
}

TEST(RunPlannerTest, JumpsForAnAppleOnlyWhenNothingForbidsIt) {
  RunPlanner planner;
  // An apple a jump high, alone: worth a jump.
  RunPlanner::Result result = planner.Plan(RunPlanner::Steed{}, {Apple(1.0f, -1.0f)}, 10.0, 1, 0);
  EXPECT_TRUE(result.survives);
  EXPECT_EQ(result.pickups, 1);
  EXPECT_EQ(planner.GetPressCount(), 1);
  // On the walking line it is taken by running on.
  result = planner.Plan(RunPlanner::Steed{}, {Apple(1.0f, -2.5f)}, 10.0, 1, 0);
  EXPECT_EQ(result.pickups, 1);
  EXPECT_EQ(planner.GetPressCount(), 0);
}

TEST(RunPlannerTest, AHumanLikeDelayKeepsThePressesDecidedOnAndCannotReactSooner) {
  RunPlanner planner;
  // A fence so close that only a press at once clears it.
  const std::vector<RunPlanner::Object> close = {Fence(-3.45f, 0.9f, 0.8f)};
  ASSERT_TRUE(planner.Plan(RunPlanner::Steed{}, close, 10.0, 1, 0).survives);
  ASSERT_GE(planner.GetPressCount(), 1);
  EXPECT_EQ(planner.GetPress(0), 0);
  // Reacting 3 steps late, the same fence kills...
  EXPECT_FALSE(planner.Plan(RunPlanner::Steed{}, close, 10.0, 4, 0).survives);
  // ...unless the press was decided on before (booked in step 0).
  EXPECT_TRUE(planner.Plan(RunPlanner::Steed{}, close, 10.0, 4, 1).survives);
  EXPECT_EQ(planner.GetPress(0), 0);
}

TEST(RunPlannerTest, CountsOnTheGlitchsInvincibilityOnlyWhenNothingElseLives) {
  RunPlanner planner;
  // A wall no jump clears: only the glitch's invincibility gets through, and
  // only with no cooldown running.
  const std::vector<RunPlanner::Object> wall = {Fence(-3.0f, 1.0f, 9.0f)};
  RunPlanner::Steed steed;
  RunPlanner::Result result = planner.Plan(steed, wall, 10.0, 1, 0);
  EXPECT_TRUE(result.survives);
  EXPECT_TRUE(result.usesInvincibility);
  EXPECT_EQ(planner.GetPressCount(), 3);  // jump, double jump, glitch
  steed.cooldown = 4.0f;
  result = planner.Plan(steed, wall, 10.0, 1, 0);
  EXPECT_FALSE(result.survives);
}

TEST(RunPlannerTest, APersonsCautionKeepsMoreRoomAndPressesNoFasterThanItsGap) {
  RunPlanner planner;
  RunPlanner::Caution caution;
  caution.wideMargin = 0.5f;
  caution.airPressEvery = 6;
  caution.minPressGap = 6;
  planner.SetCaution(caution);
  // Through a wall only the glitch's invincibility passes: jump, double
  // jump, glitch, each six steps after the last at least.
  RunPlanner::Result result = planner.Plan(RunPlanner::Steed{}, {Fence(-2.0f, 1.0f, 9.0f)}, 10.0, 1, 0);
  EXPECT_TRUE(result.survives);
  EXPECT_TRUE(result.usesInvincibility);
  EXPECT_EQ(planner.GetPressCount(), 3);
  ExpectPressesInOrder(planner, 6);
  // Two fences a jump apart, with the room a person keeps.
  result = planner.Plan(RunPlanner::Steed{}, {Fence(0.0f, 0.9f, 0.8f), Fence(6.5f, 0.9f, 0.8f)}, 10.0, 1, 0);
  EXPECT_TRUE(result.survives);
  EXPECT_FALSE(result.usesInvincibility);
  ExpectPressesInOrder(planner, 6);
}

TEST(RunPlannerTest, PlansWithTheJumpRulesItIsGiven) {
  // A wall 4.6 high: the shipped double jump tops out near 4.0, and with the
  // cooldown running there is no invincibility to go through it.
  const std::vector<RunPlanner::Object> wall = {Fence(4.0f, 1.0f, 4.6f)};
  RunPlanner::Steed steed;
  steed.cooldown = 4.0f;
  RunPlanner planner;
  EXPECT_FALSE(planner.Plan(steed, wall, 10.0, 1, 0).survives);
  // A steed tuned to jump 3.0 clears it with a double jump.
  JumpRules higher = planner.GetRules();
  higher.jumpHeight = 3.0f;
  higher.jumpVelocity = higher.LaunchSpeed(higher.fixedStep);
  planner.SetRules(higher);
  EXPECT_TRUE(planner.Plan(steed, wall, 10.0, 1, 0).survives);
  EXPECT_EQ(planner.GetPressCount(), 2);
}

TEST(RunPlannerTest, SeesTheWorldSlowDownWhenThePowerupEnds) {
  // A fence coming at the carrot's speed; the powerup ends in 20 steps,
  // after which it comes 1.35 times slower and the jump must come later.
  RunPlanner planner;
  RunPlanner::Object fence = Fence(4.0f, 0.9f, 0.8f);
  fence.dx *= 1.35f;
  ASSERT_TRUE(planner.Plan(RunPlanner::Steed{}, {fence}, 10.0, 1, 0).survives);
  ASSERT_EQ(planner.GetPressCount(), 1);
  const int atSpeed = planner.GetPress(0);
  planner.SetSlowDown(20, 1.0f / 1.35f);
  ASSERT_TRUE(planner.Plan(RunPlanner::Steed{}, {fence}, 10.0, 1, 0).survives);
  ASSERT_EQ(planner.GetPressCount(), 1);
  EXPECT_GT(planner.GetPress(0), atSpeed + 5);
}

}  // namespace
}  // namespace kolva::testing
