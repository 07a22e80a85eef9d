/*
 * Plays a run up to the change of level and checks what happens from there, step by step: the
 * rider crosses, the screen is wiped out, the card shows, the world is swapped behind it and the
 * next one is wiped in. PlayToTheTransition() brings a test to that point, after which
 * StepsUntil() and RunSteps() advance the game at sixty steps to the second, so durations are
 * checked as step counts. Tests with several cases call ResetEngine() at the top of each round.
 * Leaving halfway is covered too: the rider, the card and the swap must not outlive the run.
 */
#include "flow/GameTransitionSubState.hpp"

#include <string>

#include "RunFixture.hpp"
#include "daynight/SunMoonController.hpp"
#include "flow/CheatHooks.hpp"
#include "platform/render/Animator.hpp"
#include "platform/ui/Text.hpp"
#include "services/SettingsManager.hpp"
#include "services/audio/AudioManager.hpp"

namespace kolva::testing {
namespace {

class GameTransitionSubStateTest : public RunFixture {
 protected:
  GameObject* Rider() { return Game::Prefabs().GetInstance(EPrefab::VarrekObject); }
  bool CardShown() { return Game::UI().GetHoursLaterPanel()->IsActiveSelf(); }
  std::string LevelText() { return Hud().GetLevelLabel()->GetText(); }
  /// Plays a run (the steed cannot die) until its first level has ended.
  void PlayToTheTransition() {
    Player::invincibility = true;
    StartPlaying();
    // ASSERT_TRUE returns from this helper, not from the test that called it, and needs the helper
    // to return void.
    ASSERT_TRUE(RunUntilSub(EGameState::GameTransition, LEVEL_LENGTH + 2.0f));
  }
  /// Steps until `done`; the number of steps it took, -1 after `limit`.
  int StepsUntil(const std::function<bool()>& done, int limit = 600) {
    int steps = 0;
    // The comma operator counts one step for each time the condition is asked, then hands on its
    // answer. Callers that need a hit assert a result above 0, which the -1 of a miss fails.
    return RunUntil([&] { return ++steps, done(); }, limit) ? steps : -1;
  }
};

TEST_F(GameTransitionSubStateTest, TheRiderPassesTheScreenIsWipedTheCardShowsThenTheNextWorldIsWipedIn) {
  PlayToTheTransition();
  // Kept before the swap, because the later checks need the key of the world just completed, not
  // of the one that follows it.
  const std::string completedKey = CurrentWorld().TelemetryKey();
  EXPECT_FALSE(CurrentWorld().IsMoving);
  ASSERT_NE(Rider(), nullptr);
  // The transition began in this step's update; its moves have made one step since.
  EXPECT_NEAR(Rider()->GetTransform().GetPosition().x, GameTransitionSubState::RIDER_START_X + 18.0f / 60.0f, 0.01f);
  EXPECT_TRUE(Rider()->GetComponentInChildren<Animator>()->GetBool("IsRunning"));
  EXPECT_TRUE(Game::Audio().IsMusicPlaying());

  // With the one step already made this reaches step 19, about 0.32 s, just past the start of the
  // fade.
  RunSteps(18);
  EXPECT_FALSE(Game::Audio().IsMusicPlaying()) << "the music fades from 0.3 s";
  RunSteps(28);
  EXPECT_NEAR(Steed().GetGameObject().GetTransform().GetPosition().x, 9.0f, 0.01f) << "out at 0.77 s";
  EXPECT_LT(Rider()->GetTransform().GetPosition().x, 9.0f);
  EXPECT_FALSE(CardShown()) << "the wipe-out is still covering the screen";
  EXPECT_EQ(Game::Settings().LoadSetting(completedKey, ""), "");

  // The 47 steps already made are 1 + 18 + 28, so toCard counts from the start of the transition.
  const int toCard = 47 + StepsUntil([&] { return CardShown(); });
  EXPECT_NEAR(toCard, (GameTransitionSubState::WIPE_OUT_AT + Game::UI().GetWipeDuration()) * 60.0f, 2.0f);
  EXPECT_EQ(Game::Settings().LoadSetting(completedKey, ""), "set") << "the completed world's event, sent once";
  EXPECT_EQ(Game::Instance()->CurrentWorldPrefab, EPrefab::World1Object) << "swapped behind the card";
  // Goes on to step 61, just over one second. The card is still up, so these steps are added back
  // when its half second is measured below.
  RunSteps(61 - toCard);
  EXPECT_NEAR(Rider()->GetTransform().GetPosition().x, 9.0f, 0.01f) << "out at 1 s";

  EXPECT_NEAR(61 - toCard + StepsUntil([&] { return !CardShown(); }), 30, 1) << "0.5 s";
  EXPECT_EQ(Game::Instance()->CurrentWorldPrefab, EPrefab::World2Object);
  EXPECT_TRUE(Game::Prefabs().GetInstance(EPrefab::World2Object)->IsActiveSelf());
  EXPECT_FALSE(Game::Prefabs().GetInstance(EPrefab::World1Object)->IsActiveSelf());
  EXPECT_EQ(Run().Level(), 2);
  EXPECT_EQ(LevelText(), "1-2");
  EXPECT_TRUE(Game::Audio().IsMusicPlaying()) << "the new world's music, before the wipe-in";
  // Flushed first, so that a removal still pending is not taken for a rider left behind.
  GetScene().Flush();
  EXPECT_EQ(Rider(), nullptr);

  EXPECT_NEAR(StepsUntil([&] { return SubState() == static_cast<int>(EGameState::GameLoop); }),
              Game::UI().GetWipeDuration() * 60.0f, 2.0f);
  EXPECT_NEAR(Steed().GetGameObject().GetTransform().GetPosition().x, -8.5f, 0.01f) << "the next run-in";
}

TEST_F(GameTransitionSubStateTest, TheLevelCycleGoesThroughTheFiveWorldsThenTheNextLoopWithTheirDayNight) {
  struct Case {
    int level;
    const char* shows;
    EPrefab world;
    bool sunCycle;
  };
  // The level set is the one being played, and the transition moves on from it: 4 leads to "1-5",
  // while 5 is the last of its loop and leads to level 1 of loop 2, "2-1".
  for (const Case& c : {Case{4, "1-5", EPrefab::World5Object, false}, Case{5, "2-1", EPrefab::World1Object, true}}) {
    SCOPED_TRACE(c.shows);
    ResetEngine();
    PlayToTheTransition();
    ASSERT_TRUE(RunUntilSub(EGameState::GameLoop, 5.0f));
    Run().SetLevel(c.level);
    ASSERT_TRUE(RunUntilSub(EGameState::GameTransition, LEVEL_LENGTH + 2.0f));
    ASSERT_TRUE(RunUntilSub(EGameState::GameLoop, 5.0f));
    EXPECT_EQ(LevelText(), c.shows);
    EXPECT_EQ(Game::Instance()->CurrentWorldPrefab, c.world);
    SunMoonController& sun = *Run().GetSunMoonController();
    EXPECT_EQ(sun.GetGameObject().IsActiveSelf(), c.sunCycle) << "no sun cycle: the sun and moon are hidden";
    EXPECT_EQ(sun.IsRunning(), c.sunCycle);
  }
}

TEST_F(GameTransitionSubStateTest, TheCardWaitsInRealTimeLongerWithTheCheatPanelsSpongeTime) {
  struct Case {
    const char* name;
    bool sponge;
    bool paused;
    int steps;
  };
  for (const Case& c : {Case{"plain", false, false, 30}, Case{"sponge time", true, false, 132},
                        Case{"paused on the card", false, true, 30}}) {
    SCOPED_TRACE(c.name);
    ResetEngine();
    // The plus turns the lambda into a plain function pointer, which gives both branches of the
    // conditional a common type. A round without sponge time sets the hook to null.
    CheatHooks::UseSpongeTime = c.sponge ? +[] { return true; } : nullptr;
    PlayToTheTransition();
    ASSERT_GT(StepsUntil([&] { return CardShown(); }), 0);
    // Paused once the card is up. It must still go after the 30 steps of the plain case, which
    // shows that its wait does not follow game time.
    Game::SetIsPaused(c.paused);
    EXPECT_NEAR(StepsUntil([&] { return !CardShown(); }), c.steps, 1);
    EXPECT_EQ(Run().Level(), 2);
    Game::SetIsPaused(false);
  }
}

TEST_F(GameTransitionSubStateTest, ARunLeftDuringTheTransitionTakesItsRiderAndCardAlongAndSwapsNothingLater) {
  struct Case {
    const char* name;
    std::function<bool()> leaveWhen;
  };
  for (const Case& c :
       {Case{"before the wipe", [] { return true; }}, Case{"on the card", [&] { return CardShown(); }}}) {
    SCOPED_TRACE(c.name);
    ResetEngine();
    PlayToTheTransition();
    ASSERT_GT(StepsUntil(c.leaveWhen), 0);
    States().TransitionTo(EState::TitleScreen);
    // Four seconds, far longer than the card's half second, give a swap or card still scheduled by
    // the abandoned transition time to show itself.
    RunSteps(240);
    EXPECT_EQ(Rider(), nullptr);
    EXPECT_FALSE(CardShown());
    EXPECT_EQ(Run().Level(), 1) << "the level change never ran";
    EXPECT_EQ(Game::Instance()->CurrentWorldPrefab, EPrefab::World1Object);
  }
}

TEST_F(GameTransitionSubStateTest, TheHudsReturnDuringTheTransitionLeavesTheTitleClearOfTheRunsObjects) {
  for (const bool onCard : {false, true}) {
    SCOPED_TRACE(onCard ? "on the card" : "as the rider passes");
    ResetEngine();
    PlayToTheTransition();
    // Without onCard the condition holds at once, so the button is pressed while the rider is
    // still passing.
    ASSERT_GT(StepsUntil([&] { return !onCard || CardShown(); }), 0);
    Hud().OnReturnClicked();
    ASSERT_TRUE(RunUntilState(EState::TitleScreen, 3.0f));
    RunSteps(180);
    EXPECT_EQ(Rider(), nullptr);
    EXPECT_FALSE(CardShown());
    for (const EPrefab world : Game::LevelCycle()) {
      EXPECT_FALSE(Game::Prefabs().GetInstance(world)->IsActiveSelf()) << ToString(world);
    }
    EXPECT_FALSE(Steed().GetGameObject().IsActiveSelf());
  }
}

}  // namespace
}  // namespace kolva::testing
