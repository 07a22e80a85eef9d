/*
 * Checks the results screen shown after a run: what its score lines say, when the best score
 * blinks, and how retry, return and Escape leave it. ShowResults does the setup for the tests: it
 * starts the game, stores the two scores as settings, fades to black and only then enters the
 * state. The tests then call the screen's click handlers or tap a key, run fixed steps and look at
 * labels, colours, music and the state reached. Other states are read through ProbeState, whose
 * entry counts show which transition really happened.
 */
#include "flow/LeaderboardsState.hpp"

#include <string>
#include <vector>

#include "FlowFixture.hpp"
#include "flow/UILeaderboardsScreen.hpp"
#include "platform/io/LogCapture.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"
#include "services/SettingsManager.hpp"
#include "services/audio/AudioManager.hpp"
#include "ui/UI.hpp"

namespace kolva::testing {
namespace {

class LeaderboardsStateTest : public FlowFixture {
 protected:
  /// The results of a run that stored `last` and `high`, entered from black.
  void ShowResults(const std::string& last, const std::string& high) {
    StartGame(Only(EState::Leaderboards));
    // Both scores are stored before the transition because the tests read the labels right after
    // it, with no step in between.
    Game::Settings().SaveSetting("lastscore", last);
    Game::Settings().SaveSetting("highscore", high);
    Game::UI().TargetFadeOut(Game::UI().GetFadeOutImage());
    RunSteps(40);
    States().TransitionTo(EState::Leaderboards);
  }
  LeaderboardsState& Results() { return static_cast<LeaderboardsState&>(*States().GetState(EState::Leaderboards)); }
  // static_cast checks nothing, so `id` must name a state that is a probe in this game;
  // Leaderboards is the real one and goes through Results().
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
  // A run counts as the best when the two stored values are equal: 120 of 120 does, 80 of 120 does
  // not, and 0 of 0 does, though nothing was scored.
  for (const Case& c : {Case{"120", "120", "New high score!", true}, Case{"80", "120", "Best score : 120", false},
                        Case{"0", "0", "New high score!", true}}) {
    SCOPED_TRACE(std::string(c.last) + " of " + c.high);
    ResetEngine();
    ShowResults(c.last, c.high);
    EXPECT_EQ(Screen().GetScoreLabel()->GetText(), c.last);
    EXPECT_EQ(Screen().GetHighScoreLabel()->GetText(), c.line);
    EXPECT_FALSE(Screen().GetLeaderboardsButton()->IsActiveSelf());
    EXPECT_EQ(Screen().GetHighScoreAnimation().IsActive(), c.blinks);
    const auto alpha = [&] { return Screen().GetHighScoreLabel()->GetColor().a; };
    RunSteps(60);
    // The blink takes 120 steps: alpha is about 0.5 after 60, back at 1 after 120 and 0.5 again
    // after 180. A line that does not blink stays at 1 throughout.
    EXPECT_NEAR(alpha(), c.blinks ? 0.5f : 1.0f, 0.02f);
    RunSteps(60);
    EXPECT_NEAR(alpha(), 1.0f, 0.02f);
    RunSteps(60);
    EXPECT_NEAR(alpha(), c.blinks ? 0.5f : 1.0f, 0.02f) << "again: the blink goes on";
  }
}

TEST_F(LeaderboardsStateTest, AStoredBestThatIsNoNumberReadsAsNoughtWithOneError) {
  // The capture starts before the screen is entered, so that an error logged while the stored text
  // is read is caught.
  LogCapture log;
  ShowResults("40", "lots");
  EXPECT_EQ(Screen().GetHighScoreLabel()->GetText(), "Best score : 0");
  const std::vector<std::string> errors = log.At(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("lots"), std::string::npos) << errors[0];
}

TEST_F(LeaderboardsStateTest, RetryIsSelectedAndActsAtOnceAndPressedTwiceStartsOneRun) {
  ShowResults("10", "20");
  Game::Audio().PlayMusic(EMusic::Brannoch);
  EXPECT_TRUE(Results().IsInteractable()) << "a player who wants another go does not wait for the fade";
  Button* selected = GetEngine().GetSystem<UiSystem>().GetEventSystem().GetSelected();
  ASSERT_NE(selected, nullptr);
  EXPECT_NE(selected->GetGameObject().GetName().find("Retry"), std::string::npos) << "its glow shows at once";
  RunSteps(5);  // the screen is still fading in
  const float dark = Game::UI().GetFadeOutImage()->GetColor().a;
  // Three clicks compete here and the first must win. The entry counts below show it: Gameplay
  // once, TitleScreen not at all.
  Screen().HandleRetryClicked();
  Screen().HandleRetryClicked();
  Screen().HandleReturnClicked();
  EXPECT_FALSE(Game::Audio().IsMusicPlaying()) << "retry fades the music out";
  // The fade to black takes over from where the fade-in stood.
  RunSteps(1);
  EXPECT_GE(Game::UI().GetFadeOutImage()->GetColor().a, dark);
  // Only the rest of the fade is waited for: had the black stood at 0.8, a fifth of the fade's
  // duration would remain, plus 0.1 s of slack.
  ASSERT_TRUE(RunUntilState(EState::Gameplay, (1.0f - dark) * Game::UI().GetFadeOutDuration() + 0.1f));
  // Two more seconds give a second transition time to show up in the counts.
  RunSteps(120);
  EXPECT_EQ(Probe(EState::Gameplay).Entered, 1);
  EXPECT_EQ(Probe(EState::TitleScreen).Entered, 0);
  EXPECT_EQ(Game::Prefabs().GetInstance(EPrefab::LeaderboardsObjects), nullptr);
}

TEST_F(LeaderboardsStateTest, ReturnAndEscapeGoToTheTitleWithTheMusicPlaying) {
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "the button");
    ResetEngine();
    ShowResults("10", "20");
    Game::Audio().PlayMusic(EMusic::Brannoch);
    RunSteps(40);
    if (escape) {
      TapKey(Key::Escape);
    } else {
      Screen().HandleReturnClicked();
    }
    ASSERT_TRUE(RunUntilState(EState::TitleScreen, 2.0f));
    EXPECT_TRUE(Game::Audio().IsMusicPlaying());
  }
}

}  // namespace
}  // namespace kolva::testing
