/*
 * Follows one level from the steed's run-in to its end by a landing, a death, a return to the
 * title or a forced change. The level timer starts only after the run-in and stands still during a
 * pause, so the tests wait on the timer for moments within the level and count steps for the
 * run-in. IsDead() doubles as the sign that the steed is out of play, before the level proper as
 * well as after it.
 */
#include "flow/GameloopSubState.hpp"

#include <string>

#include "RunFixture.hpp"
#include "platform/ui/Text.hpp"

namespace kolva::testing {
namespace {

class GameloopSubStateTest : public RunFixture {
 protected:
  float Timer() { return Loop().GetLevelTimer(); }
  bool RunUntilTimer(float seconds) {
    // The limit allows the full `seconds` plus two more, even when the timer is already part of
    // the way there.
    return RunUntil([&] { return Timer() >= seconds; }, static_cast<int>((seconds + 2.0f) * 60.0f));
  }
};

TEST_F(GameloopSubStateTest, TheSteedRunsInOverASecondThenTheWorldMovesAndTheSteedIsInPlay) {
  StartRun();
  ASSERT_TRUE(RunUntilSub(EGameState::GameLoop, 2.0f));
  EXPECT_LT(Steed().GetTransform().GetPosition().x, -8.0f) << "it comes in from the left edge";
  EXPECT_FALSE(CurrentWorld().IsMoving);
  EXPECT_TRUE(Steed().IsDead()) << "not in play during the run-in";
  // Half of the one-second run-in: from -8.5 to -5 the middle is -6.75.
  RunSteps(30);
  EXPECT_NEAR(Steed().GetTransform().GetPosition().x, -6.75f, 0.15f) << "half way, linear";
  EXPECT_EQ(Timer(), 0.0f) << "the run-in does not count";
  RunSteps(31);
  EXPECT_FLOAT_EQ(Steed().GetTransform().GetPosition().x, -5.0f);
  EXPECT_TRUE(CurrentWorld().IsMoving);
  EXPECT_FALSE(Steed().IsDead());
  RunSteps(60);
  EXPECT_NEAR(Timer(), 1.0f, 0.05f);
  Game::SetIsPaused(true);
  RunSteps(60);
  EXPECT_NEAR(Timer(), 1.0f, 0.05f) << "paused time does not count";
}

TEST_F(GameloopSubStateTest, SpawningStopsBeforeTheEndAndTheLevelEndsOnlyOnceTheSteedLands) {
  Player::invincibility = true;
  StartPlaying();
  ASSERT_TRUE(RunUntilTimer(LEVEL_LENGTH - GameloopSubState::SPAWN_STOP_LEAD - 0.1f));
  EXPECT_FALSE(Loop().IsCloseToTransition());
  // The wait above stops about 0.1 s short of the mark, and seven steps are 0.117 s, just enough
  // to cross it.
  RunSteps(7);
  EXPECT_TRUE(Loop().IsCloseToTransition()) << "spawning stops 2.5 s before the end";
  ASSERT_TRUE(RunUntilTimer(LEVEL_LENGTH - 0.1f));
  // The jump has to start from the ground within the last 0.1 s, so that the steed is still in the
  // air when the level's time is up.
  ASSERT_TRUE(RunUntil([&] { return Steed().IsGrounded(); }, 120));
  Steed().TryJump();
  RunSteps(1);
  ASSERT_FALSE(Steed().IsGrounded());
  ASSERT_TRUE(RunUntilTimer(LEVEL_LENGTH + 0.1f));
  EXPECT_EQ(SubState(), static_cast<int>(EGameState::GameLoop)) << "in the air the level goes on";
  ASSERT_TRUE(RunUntilSub(EGameState::GameTransition, 3.0f));
  EXPECT_TRUE(Steed().IsDead()) << "out of play for the transition";
  EXPECT_GT(Timer(), LEVEL_LENGTH + 0.1f);
}

TEST_F(GameloopSubStateTest, ReturningDuringTheRunInStartsNeitherTheSteedNorTheWorld) {
  StartRun();
  ASSERT_TRUE(RunUntilSub(EGameState::GameLoop, 2.0f));
  RunSteps(10);
  Hud().OnReturnClicked();
  ASSERT_TRUE(RunUntilState(EState::TitleScreen, 3.0f));
  // Two seconds outlast the one-second run-in, so a start left pending by the return would have
  // happened by now.
  RunSteps(120);
  EXPECT_TRUE(Steed().IsDead()) << "never put in play";
  EXPECT_FALSE(CurrentWorld().IsMoving);
}

TEST_F(GameloopSubStateTest, ADeathInTheLastSecondsOfALevelGoesToTheGameOver) {
  Player::invincibility = true;  // only the death below ends the run
  StartPlaying();
  ASSERT_TRUE(RunUntilTimer(LEVEL_LENGTH - 1.0f));
  ASSERT_TRUE(Loop().IsCloseToTransition());
  Steed().Death();
  EXPECT_EQ(SubState(), static_cast<int>(EGameState::GameOver));
  // The level had one second left, so these two carry the test past its end, where the transition
  // must not replace the game over.
  RunSteps(120);
  EXPECT_EQ(SubState(), static_cast<int>(EGameState::GameOver));
}

TEST_F(GameloopSubStateTest, AForcedLevelChangePlaysThatLevelInThisLoopOrTheNext) {
  struct Case {
    // Seen from level 2: 3 lies ahead and is played in loop 1, 2 does not and waits for loop 2,
    // and 9, beyond the five worlds, becomes 2-1.
    int force;
    const char* shown;
    EPrefab world;
  };
  for (const Case& c : {Case{3, "1-3", EPrefab::World3Object}, Case{2, "2-2", EPrefab::World2Object},
                        Case{9, "2-1", EPrefab::World1Object}}) {
    SCOPED_TRACE(c.force);
    ResetEngine();
    StartPlaying();
    Run().SetLevel(2);  // as if in level 2 of loop 1
    Loop().ForceLevelChange(c.force);
    EXPECT_TRUE(Steed().IsDead());
    ASSERT_TRUE(RunUntilSub(EGameState::GameLoop, 10.0f));
    EXPECT_EQ(Hud().GetLevelLabel()->GetText(), c.shown);
    EXPECT_EQ(Game::Instance()->CurrentWorldPrefab, c.world);
  }
}

}  // namespace
}  // namespace kolva::testing
