#include "flow/LeaderboardsState.hpp"

#include <string>
#include <vector>

#include "FlowFixture.hpp"
#include "flow/UILeaderboardsScreen.hpp"
#include "platform/io/LogCapture.hpp"
#include "platform/ui/Text.hpp"
#include "services/SettingsManager.hpp"
#include "services/audio/AudioManager.hpp"

namespace kolva::testing {
namespace {

class LeaderboardsStateTest : public FlowFixture {
 protected:
  /// The results of a run that stored `last` and `high`, entered from black.
  void ShowResults(const std::string& last, const std::string& high) {
    StartGame(Only(EState::Leaderboards));
    Game::Settings().SaveSetting("lastscore", last);
    Game::Settings().SaveSetting("highscore", high);
    // The screen is faded to black first, and 40 steps, two thirds of a second, are run before the
    // transition, so the state begins with its fade-in as it would after a run.
    Game::UI().TargetFadeOut(Game::UI().GetFadeOutImage());
    RunSteps(40);
    States().TransitionTo(EState::Leaderboards);
  }
  LeaderboardsState& Results() { return static_cast<LeaderboardsState&>(*States().GetState(EState::Leaderboards)); }
  ProbeState& Probe(EState id) { return static_cast<ProbeState&>(*States().GetState(id)); }
  UILeaderboardsScreen& Screen() { return *Results().GetScreen(); }
};

TEST_F(LeaderboardsStateTest, TheScoreLinesSayWhetherTheRunSetTheBestAndOnlyANewBestBlinks) {
  struct Case {
    const char* last;
    const char* high;
    const char* line;
    bool blinks;
  };
  // The stored best already includes the run just played, so equal values mean a new best: 120 of
  // 120 does, 80 of 120 does not. A first run of 0 against 0 counts as one too.
  for (const Case& c : {Case{"120", "120", "New high score!", true}, Case{"80", "120", "Best score : 120", false},
                        Case{"0", "0", "New high score!", true}}) {
    SCOPED_TRACE(std::string(c.last) + " of " + c.high);
    ResetEngine();
    ShowResults(c.last, c.high);
    EXPECT_EQ(Screen().GetScoreLabel()->GetText(), c.last);
    EXPECT_EQ(Screen().GetHighScoreLabel()->GetText(), c.line);
    EXPECT_FALSE(Screen().GetLeaderboardsButton()->IsActiveSelf());
    EXPECT_EQ(Screen().GetHighScoreAnimation().IsActive(), c.blinks);
    // One blink takes two seconds: alpha is 0.5 after 60 steps, 1 after 120 and 0.5 again after
    // 180. A line that does not blink stays at 1 throughout, so the middle check alone could not
    // tell them apart.
    const auto alpha = [&] { return Screen().GetHighScoreLabel()->GetColor().a; };
    RunSteps(60);
    EXPECT_NEAR(alpha(), c.blinks ? 0.5f : 1.0f, 0.02f);
    RunSteps(60);
    EXPECT_NEAR(alpha(), 1.0f, 0.02f);
    RunSteps(60);
    EXPECT_NEAR(alpha(), c.blinks ? 0.5f : 1.0f, 0.02f) << "again: the blink goes on";
  }
}

TEST_F(LeaderboardsStateTest, AStoredBestThatIsNoNumberReadsAsNoughtWithOneError) {
  LogCapture log;
  ShowResults("40", "lots");
  // The unreadable best counts as 0, yet 40 is not announced as a new best: the line depends on
  // the two values being equal, not on the last one being larger.
  EXPECT_EQ(Screen().GetHighScoreLabel()->GetText(), "Best score : 0");
  const std::vector<std::string> errors = log.At(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("lots"), std::string::npos) << errors[0];
}

TEST_F(LeaderboardsStateTest, ButtonsWaitForTheFadeInAndRetryPressedTwiceStartsOneRun) {
  ShowResults("10", "20");
  Game::Audio().PlayMusic(EMusic::Brannoch);
  // Both buttons are pressed before each step of the fade-in. The assertion stops the test at the
  // first press that leaves the screen.
  while (!Results().IsInteractable()) {
    Screen().HandleRetryClicked();
    Screen().HandleReturnClicked();
    ASSERT_EQ(CurrentState(), static_cast<int>(EState::Leaderboards));
    RunSteps(1);
  }
  // A press could also have been remembered and acted on later, so another second is run before
  // the state is checked again.
  RunSteps(60);
  EXPECT_EQ(CurrentState(), static_cast<int>(EState::Leaderboards)) << "presses during the fade-in did nothing";
  // The first press decides. The second retry must not start another run, and the return after it
  // must not divert the game to the title.
  Screen().HandleRetryClicked();
  Screen().HandleRetryClicked();
  Screen().HandleReturnClicked();
  EXPECT_FALSE(Game::Audio().IsMusicPlaying()) << "retry fades the music out";
  ASSERT_TRUE(RunUntilState(EState::Gameplay, 2.0f));
  // Two more seconds give a wrongly queued second transition time to show up in the counters.
  RunSteps(120);
  EXPECT_EQ(Probe(EState::Gameplay).Entered, 1);
  EXPECT_EQ(Probe(EState::TitleScreen).Entered, 0);
  EXPECT_EQ(Game::Prefabs().GetInstance(EPrefab::LeaderboardsObjects), nullptr);
}

TEST_F(LeaderboardsStateTest, ReturnGoesToTheTitleWithTheMusicPlaying) {
  ShowResults("10", "20");
  // Music has to be playing beforehand, or the last check would prove nothing. Unlike retry,
  // return leaves it on for the title.
  Game::Audio().PlayMusic(EMusic::Brannoch);
  ASSERT_TRUE(RunUntil([&] { return Results().IsInteractable(); }, 120));
  Screen().HandleReturnClicked();
  ASSERT_TRUE(RunUntilState(EState::TitleScreen, 2.0f));
  EXPECT_TRUE(Game::Audio().IsMusicPlaying());
}

}  // namespace
}  // namespace kolva::testing
