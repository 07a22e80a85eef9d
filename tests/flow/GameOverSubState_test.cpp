/*
 * Plays a run to its death and follows the game over from there to the leaderboards. The scores
 * are stored as the steed dies, before another step is run, while the results screen is read only
 * after the outro has ended. The outro is checked in steps of a sixtieth of a second: the rider
 * and the steed come to rest first, then the sign drops, and the fade to the results comes last.
 */
#include "flow/GameOverSubState.hpp"

#include <string>
#include <vector>

#include "RunFixture.hpp"
#include "flow/LeaderboardsState.hpp"
#include "flow/UILeaderboardsScreen.hpp"
#include "platform/io/LogCapture.hpp"
#include "platform/render/Animator.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "services/SettingsManager.hpp"

namespace kolva::testing {
namespace {

class GameOverSubStateTest : public RunFixture {
 protected:
  /// Plays until `points` are scored, stores `best` as the high score, dies.
  void DieWith(int points, const std::string& best) {
    StartPlaying();
    // The event takes the points to add, so the difference to the present score is raised and the
    // run ends on exactly `points`.
    Steed().OnScoreChange.Raise(points - Run().Points());
    // The best has to be stored before Death(), which compares the run's score with it at once.
    Game::Settings().SaveSetting("highscore", best);
    Steed().Death();
  }
  std::string Stored(const char* key) { return Game::Settings().LoadSetting(key); }
  // Dereferences the screen, so the tests call it only once the leaderboards state has been
  // reached.
  UILeaderboardsScreen& Results() {
    return *static_cast<LeaderboardsState&>(*States().GetState(EState::Leaderboards)).GetScreen();
  }
};

TEST_F(GameOverSubStateTest, AScoreAboveTheBestIsTheNewBestAndBlinksAnEqualOrLowerOneWritesOnlyTheLast) {
  struct Case {
    const char* name;
    const char* best;
    const char* storedBest;  // what "highscore" holds afterwards
    // Also true for an equal score: 40 against "040" blinks although the stored best is left
    // alone.
    bool blinks;
  };
  // "040" reads as 40: an equal score leaves it as it was written.
  for (const Case& c :
       {Case{"above", "39", "40", true}, Case{"equal", "040", "040", true}, Case{"below", "41", "41", false}}) {
    SCOPED_TRACE(c.name);
    ResetEngine();
    DieWith(40, c.best);
    EXPECT_EQ(Stored("lastscore"), "40");
    EXPECT_EQ(Stored("highscore"), c.storedBest);
    ASSERT_TRUE(RunUntilState(EState::Leaderboards, 8.0f));
    EXPECT_EQ(Results().GetScoreLabel()->GetText(), "40");
    EXPECT_EQ(Results().GetHighScoreAnimation().IsActive(), c.blinks);
  }
}

TEST_F(GameOverSubStateTest, AStoredBestThatIsNoNumberReadsAsNoughtSoTheRunsScoreIsWritten) {
  LogCapture log;
  // A parser content with the leading 12 would see an equal score and leave the text as it was. A
  // stored "12" therefore shows that "12abc" counted as 0.
  DieWith(12, "12abc");
  EXPECT_EQ(Stored("highscore"), "12");
  int named = 0;
  for (const std::string& error : log.At(LogLevel::Error)) {
    named += error.find("12abc") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(named, 1) << "one error names the value";
  ASSERT_TRUE(RunUntilState(EState::Leaderboards, 8.0f));
  EXPECT_EQ(Results().GetHighScoreLabel()->GetText(), "New high score!");
}

TEST_F(GameOverSubStateTest, TheOutroHidesPauseBringsTheSteedToRestDropsTheSignThenFadesToTheResults) {
  LogCapture log;
  DieWith(5, "0");
  // Counted here and again once the results are open: the event goes out with the death, and the
  // outro adds no second one.
  EXPECT_EQ(log.Count(LogLevel::Info, "[TELEMETRY] Registering event race_over "), 1);
  EXPECT_FALSE(Hud().GetPauseButton()->IsActiveSelf());
  RectTransform& sign = *Hud().GameOverSign();
  const float start = sign.GetAnchoredPosition().y;
  ASSERT_NE(Over().GetVarrek(), nullptr);
  Transform& rider = Over().GetVarrek()->GetTransform();
  Animator& riderLook = *Over().GetVarrek()->GetComponentInChildren<Animator>();
  EXPECT_EQ(rider.GetPosition(), Vec2(GameOverSubState::RIDER_START_X, GameOverSubState::RIDER_START_Y));
  // 45 steps are 0.75 s, half of the rider's 1.5 s, so an even pace puts it midway between its
  // start and OUTRO_X.
  RunSteps(45);
  EXPECT_TRUE(riderLook.GetBool(GameOverSubState::IS_RUNNING));
  EXPECT_NEAR(rider.GetLocalPosition().x, (GameOverSubState::RIDER_START_X + GameOverSubState::OUTRO_X) / 2.0f, 0.3f)
      << "the rider runs at an even pace";
  RunSteps(44);
  EXPECT_NEAR(Steed().GetTransform().GetLocalPosition().x, GameOverSubState::OUTRO_X, 0.01f)
      << "the outro's move wins over the death's own slide";
  // This makes 91 steps, one past the 90 of the 1.5 s, so the rider has arrived and the sign has
  // barely moved.
  RunSteps(2);
  EXPECT_FLOAT_EQ(rider.GetLocalPosition().x, GameOverSubState::OUTRO_X);
  EXPECT_FALSE(riderLook.GetBool(GameOverSubState::IS_RUNNING)) << "it stands beside the steed";
  EXPECT_NEAR(sign.GetAnchoredPosition().y, start, 20.0f) << "the sign has only just started";
  RunSteps(120);
  const auto& panel = *Hud().GetGameObject().GetComponent<RectTransform>();
  // The resting place is worked out from the current heights of the panel and the sign, so a
  // change of either size moves the expected point along.
  EXPECT_NEAR(sign.GetAnchoredPosition().y, -0.5f * panel.GetCurrentHeight() - 0.5f * sign.GetCurrentHeight(), 1.0f);
  EXPECT_EQ(CurrentState(), static_cast<int>(EState::Gameplay)) << "the fade follows the drop";
  EXPECT_FALSE(Hud().GetPauseButton()->IsActiveSelf());
  ASSERT_TRUE(RunUntilState(EState::Leaderboards, 3.0f));
  EXPECT_EQ(log.Count(LogLevel::Info, "[TELEMETRY] Registering event race_over "), 1);
  EXPECT_EQ(Game::Prefabs().GetInstance(EPrefab::VarrekObject), nullptr) << "the rider goes with the run";
}

}  // namespace
}  // namespace kolva::testing
