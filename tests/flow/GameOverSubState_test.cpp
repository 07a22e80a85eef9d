/*
 * Plays runs to the steed's death and checks what the game over stores, shows and animates up to
 * the results screen. The tests start a run, raise the score, kill the steed and then count steps,
 * at 60 to the second, to look at chosen moments of the outro. Scores are checked both through the
 * live settings and, after a simulated kill of the process, through a fresh store on the same
 * directory. Tests that loop over cases reset the engine first, so no case sees the one before.
 */
#include "flow/GameOverSubState.hpp"

#include <filesystem>
#include <string>
#include <vector>

#include "RunFixture.hpp"
#include "flow/LeaderboardsState.hpp"
#include "flow/UILeaderboardsScreen.hpp"
#include "platform/io/AtomicFile.hpp"
#include "platform/io/LogCapture.hpp"
#include "platform/io/PreferenceStore.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"
#include "services/PlatformManager.hpp"
#include "services/SettingsManager.hpp"

namespace kolva::testing {
namespace {

class GameOverSubStateTest : public RunFixture {
 protected:
  /// Plays until `points` are scored, stores `best` as the high score, dies.
  void DieWith(int points, const std::string& best) {
    StartPlaying();
    // The event carries a change, not a total: with 3 points already scored, 37 are raised to
    // reach 40.
    Steed().OnScoreChange.Raise(points - Run().Points());
    // Stored before the death, because the game over compares the run with the best it finds in
    // the settings.
    Game::Settings().SaveSetting("highscore", best);
    Steed().Death();
  }
  std::string Stored(const char* key) { return Game::Settings().LoadSetting(key); }
  UILeaderboardsScreen& Results() {
    return *static_cast<LeaderboardsState&>(*States().GetState(EState::Leaderboards)).GetScreen();
  }
};

TEST_F(GameOverSubStateTest, AScoreAboveTheBestIsTheNewBestAndBlinksAnEqualOrLowerOneWritesOnlyTheLast) {
  struct Case {
    const char* name;
    const char* best;
    const char* storedBest;  // what "highscore" holds afterwards
    bool blinks;
  };
  // "040" reads as 40: an equal score leaves it as it was written.
  for (const Case& c :
       {Case{"above", "39", "40", true}, Case{"equal", "040", "040", true}, Case{"below", "41", "41", false}}) {
    SCOPED_TRACE(c.name);
    ResetEngine();
    DieWith(40, c.best);
    // The last score is written in all three cases; the best changes just when it is beaten.
    EXPECT_EQ(Stored("lastscore"), "40");
    EXPECT_EQ(Stored("highscore"), c.storedBest);
    ASSERT_TRUE(RunUntilState(EState::Leaderboards, 8.0f));
    EXPECT_EQ(Results().GetScoreLabel()->GetText(), "40");
    EXPECT_EQ(Results().GetHighScoreAnimation().IsActive(), c.blinks);
  }
}

TEST_F(GameOverSubStateTest, AStoredBestThatIsNoScoreIsReplacedAfterOneLineNamingTheFileAndTheValue) {
  struct Case {
    const char* stored;
    const char* storedAfter;  // "highscore" after a run of 12 points
  };
  // Spaces around and a leading + are plain enough; the rest is no score.
  const Case cases[] = {{" 1500 ", " 1500 "},
                        {"+1500", "+1500"},
                        {"1500.5", "12"},
                        {"1500abc", "12"},
                        {"-5", "12"},
                        {"12345678901234567890", "12"},
                        {"\xEF\xBC\x91\xEF\xBC\x95", "12"},
                        {"", "12"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    ResetEngine();
    // Made anew for each value and before the death, so the counts below belong to this one game
    // over.
    LogCapture log;
    DieWith(12, c.stored);
    EXPECT_EQ(Stored("highscore"), c.storedAfter);
    // None of the readable values ends as "12", so that text alone tells which cases were
    // replaced.
    const bool unreadable = std::string(c.storedAfter) == "12";
    const std::string line = "[SETTINGS] " + Game::Platform().GetPreferenceStore().GetPath() +
                             ": setting highscore holds \"" + c.stored +
                             "\", which is no score (a whole number from 0); replaced by this run's 12";
    EXPECT_EQ(log.Count(LogLevel::Error, line), unreadable ? 1 : 0);
    // Together with the count above, this rules out a second error line of any other wording.
    EXPECT_EQ(log.At(LogLevel::Error).size(), unreadable ? 1u : 0u);
    ASSERT_TRUE(RunUntilState(EState::Leaderboards, 8.0f));
    // A readable value is shown as its number even though the setting keeps its spaces or plus
    // sign; a replaced one counts as beaten.
    EXPECT_EQ(Results().GetHighScoreLabel()->GetText(), unreadable ? "New high score!" : "Best score : 1500");
  }
}

/// Kills every save from the `kill`-th call of the atomic writer on (the
/// process is dead from there: nothing more reaches the disk), and counts
/// the calls, while it lives.
class KillFromCall final {
 public:
  // Calls count from 0: with a kill of 3, calls 0, 1 and 2 go through, and call 3 and all later
  // ones are killed.
  explicit KillFromCall(int kill) {
    AtomicFile::SetFaultHook([this, kill](AtomicWriteStage, int&) {
      return m_Calls++ >= kill ? AtomicFile::Fault::Kill : AtomicFile::Fault::None;
    });
  }
  // The hook is shared by all atomic writes and points at this object, so it must be taken out
  // before the counter dies.
  ~KillFromCall() { AtomicFile::SetFaultHook(nullptr); }
  // The hook holds this object's address; a copy would not be the one counting, and its destructor
  // would remove the hook early.
  KillFromCall(const KillFromCall&) = delete;
  KillFromCall& operator=(const KillFromCall&) = delete;
  int Calls() const { return m_Calls; }

 private:
  int m_Calls = 0;
};

TEST_F(GameOverSubStateTest, AKillAtAnyCallOfTheGameOversSaveNeverLeavesTheBestBelowAShownScore) {
  // The results of the last run showed 100 as the score and the best.
  constexpr int SHOWN = 100;
  // Uses EXPECT rather than ASSERT, since ASSERT returns without a value and this lambda has to
  // return one.
  const auto score = [](const PreferenceStore& store, const char* key) {
    int value = -1;
    EXPECT_TRUE(SettingsManager::ParseInt(store.GetString(key), value)) << key << ": " << store.GetString(key);
    return value;
  };
  int sweeps = 0;
  int below = 0;
  // One score below the shown best, one equal to it and one above.
  for (const int points : {40, SHOWN, 250}) {
    // First the calls one game over makes, counted with a kill that never
    // comes (kill -1); then a kill at each of them, and none.
    int calls = -1;
    // The bound moves while the loop runs: the pass at -1 sets calls to 5, then kills 0 to 4 each
    // hit one call, and 5 comes after the last, so nothing is killed.
    for (int kill = -1; kill <= calls; ++kill) {
      SCOPED_TRACE("a run of " + std::to_string(points) + " points, killed at call " + std::to_string(kill));
      ResetEngine();
      std::filesystem::remove_all(prefs.Path());
      {
        // The scope closes this store before the game opens its own on the same directory.
        PreferenceStore before(prefs.Path());
        before.SetString("highscore", std::to_string(SHOWN));
        before.SetString("lastscore", std::to_string(SHOWN));
      }
      StartPlaying();
      Steed().OnScoreChange.Raise(points - Run().Points());
      RunSteps(1);  // everything before the death is on the disk
      const bool counting = kill < 0;
      {
        // Installed after the step above has saved, so the calls counted are those of the game
        // over alone. The counting pass gets a limit no run reaches.
        KillFromCall killer(counting ? 1 << 30 : kill);
        Steed().Death();
        RunSteps(2);
        if (counting) {
          calls = killer.Calls();
          // An ASSERT, because the loop's bound rests on this figure; with the next line it pins
          // the count to exactly 5.
          ASSERT_GE(calls, 5) << "a game over saves the settings";
          EXPECT_LE(calls, 5) << "in one replacement of the file";
          ASSERT_EQ(SubState(), static_cast<int>(EGameState::GameOver));
        }
        // Done while the killer still lives, so a save made during teardown is killed as well and
        // cannot repair what the kill left behind.
        ResetEngine();  // the process is gone
      }
      sweeps += counting ? 0 : 1;
      // The next start of the game reads what the disk holds.
      const PreferenceStore after(prefs.Path());
      const int best = score(after, "highscore");
      const int last = score(after, "lastscore");
      // With 250 points the disk may hold 100 and 100 or 250 and 250; a last score of 250 beside a
      // best of 100 is the mix that must not occur.
      EXPECT_GE(best, SHOWN);
      EXPECT_GE(best, last) << "the results would show a last score above the best";
      below += best < SHOWN || best < last ? 1 : 0;
      // The last score is either the old or the new one, never something half written.
      EXPECT_TRUE(last == SHOWN || last == points);
    }
  }
  EXPECT_EQ(below, 0);
  // Three scores with six passes each, kills 0 to 5, make 18; fewer would mean that the loop ended
  // early.
  EXPECT_GE(sweeps, 18);
}

TEST_F(GameOverSubStateTest, TheOutroHidesPauseBringsTheSteedToRestDropsTheSignThenFadesToTheResults) {
  LogCapture log;
  DieWith(5, "0");
  EXPECT_EQ(log.Count(LogLevel::Info, "[TELEMETRY] Registering event race_over "), 1);
  EXPECT_FALSE(Hud().GetPauseButton()->IsActiveSelf());
  RectTransform& sign = *Hud().GameOverSign();
  // Taken before the drop begins, to show later that the sign has barely moved when the rider
  // arrives.
  const float start = sign.GetAnchoredPosition().y;
  ASSERT_NE(Over().GetVarrek(), nullptr);
  Transform& rider = Over().GetVarrek()->GetTransform();
  Animator& riderLook = *Over().GetVarrek()->GetComponentInChildren<Animator>();
  EXPECT_EQ(rider.GetPosition(), Vec2(GameOverSubState::RIDER_START_X, GameOverSubState::RIDER_START_Y));
  const float struck = Steed().GetTransform().GetPosition().x;
  // Stops one step short of the end of the hold, the last moment at which the steed must still be
  // where it was struck.
  RunSteps(static_cast<int>(Player::DEATH_HOLD * 60.0f) - 1);
  EXPECT_FLOAT_EQ(Steed().GetTransform().GetPosition().x, struck) << "the moment of the death is shown first";
  // Brings the total to 45 steps since the death whatever DEATH_HOLD is, half of the rider's
  // 90-step run, so an even pace puts it midway.
  RunSteps(45 - static_cast<int>(Player::DEATH_HOLD * 60.0f) + 1);
  EXPECT_TRUE(riderLook.GetBool(GameOverSubState::IS_RUNNING));
  EXPECT_NEAR(rider.GetLocalPosition().x, (GameOverSubState::RIDER_START_X + GameOverSubState::OUTRO_X) / 2.0f, 0.3f)
      << "the rider runs at an even pace";
  // Step 89, just before the move ends: the steed is already within a hundredth of its place.
  RunSteps(44);
  EXPECT_NEAR(Steed().GetTransform().GetLocalPosition().x, GameOverSubState::OUTRO_X, 0.01f)
      << "the outro's move wins over the death's own slide";
  // Step 91, just past the end of the move, when the rider has switched from running to standing.
  RunSteps(2);
  EXPECT_FLOAT_EQ(rider.GetLocalPosition().x, GameOverSubState::OUTRO_X);
  EXPECT_FALSE(riderLook.GetBool(GameOverSubState::IS_RUNNING)) << "it stands beside the steed";
  EXPECT_NEAR(sign.GetAnchoredPosition().y, start, 20.0f) << "the sign has only just started";
  RunSteps(120);
  const auto& panel = *Hud().GetGameObject().GetComponent<RectTransform>();
  const float end = GameOverSubState::SignEnd(Hud(), panel.GetCurrentHeight(), sign.GetCurrentHeight());
  EXPECT_NEAR(sign.GetAnchoredPosition().y, end, 1.0f);
  // The position is that of the sign's lower edge, counted from the panel's top with down
  // negative. On a panel 1080 high, a sign 200 high may go to -640, which centres it on the
  // middle.
  EXPECT_GE(end, -0.5f * panel.GetCurrentHeight() - 0.5f * sign.GetCurrentHeight()) << "never lower than the middle";
  EXPECT_EQ(CurrentState(), static_cast<int>(EState::Gameplay)) << "the fade follows the drop";
  EXPECT_FALSE(Hud().GetPauseButton()->IsActiveSelf());
  ASSERT_TRUE(RunUntilState(EState::Leaderboards, 3.0f));
  // Still one: the event is sent at the death and not again on the way to the results.
  EXPECT_EQ(log.Count(LogLevel::Info, "[TELEMETRY] Registering event race_over "), 1);
  EXPECT_EQ(Game::Prefabs().GetInstance(EPrefab::VarrekObject), nullptr) << "the rider goes with the run";
}

TEST_F(GameOverSubStateTest, TheSignComesToRestAboveTheSteedOnEveryShapeOfScreen) {
  // The world is drawn over the whole height: on a taller screen the steed
  // stands lower on the panel, and the middle of the panel is over it.
  for (const float aspect : {4.0f / 3.0f, 16.0f / 10.0f, 16.0f / 9.0f, 20.0f / 9.0f}) {
    SCOPED_TRACE("aspect " + std::to_string(aspect));
    ResetEngine();
    StartPlaying();
    // The camera's shape and the canvas size are set separately and must agree, or the world and
    // the panel could not be compared; the step lets both take effect.
    GetEngine().GetDevice().SetAspectRatio(aspect);
    GetEngine().GetSystem<UiSystem>().SetScreenSize({1080.0f * aspect, 1080.0f});
    RunSteps(1);
    const auto& panel = *Hud().GetGameObject().GetComponent<RectTransform>();
    const RectTransform& sign = *Hud().GameOverSign();
    const float end = GameOverSubState::SignEnd(Hud(), panel.GetCurrentHeight(), sign.GetCurrentHeight());
    // The view's width is fixed, so a narrower shape shows more height: 4:3 sees a third more than
    // 16:9.
    const float viewHeight = Camera::VIEW_WIDTH / aspect;
    // The steed's top (its picture's) in canvas units from the bottom, and
    // the sign's bottom once it rests.
    const float steedTop = (Player::GROUND_HEIGHT + 1.5f + 0.5f * viewHeight) / viewHeight * 1080.0f;
    const float signBottom = panel.GetRect().YMax() + end;
    EXPECT_GT(signBottom, steedTop);
    // The limit is the sign's own height because its lower edge is what is placed: at minus that
    // height its top touches the panel's top.
    EXPECT_LE(end, -sign.GetCurrentHeight()) << "the whole sign stays on the panel";
  }
}

TEST_F(GameOverSubStateTest, AStruckSteedHoldsItsPlaceAndOneKilledByThePitFallsIntoItWhereTheRiderStops) {
  StartPlaying();
  SpriteRenderer& picture = *Steed().m_SpriteRenderer.Get();
  // The picture's place and sorting order are kept to check at the end that the next run restores
  // both.
  const Vec2 rest = picture.GetTransform().GetLocalPosition();
  const int order = picture.GetSortingOrder();
  GameObject* pit = library->Instantiate("Pit", GetScene());
  ASSERT_NE(pit, nullptr);
  // Just ahead of the steed, so the run reaches the pit within the few steps allowed below.
  pit->GetTransform().SetPosition({Player::START_X + 0.4f, Player::GROUND_HEIGHT});
  pit->SetActive(true);
  ASSERT_TRUE(RunUntil([&] { return Steed().IsDead(); }, 10));
  ASSERT_TRUE(Steed().FellIntoPit());
  EXPECT_EQ(Steed().GetKilledBy(), "Pit");
  RunSteps(static_cast<int>(Player::DEATH_HOLD * 60.0f) - 1);
  EXPECT_NEAR(picture.GetTransform().GetLocalPosition().x, rest.x, 1e-4f) << "the moment of the death is shown first";
  EXPECT_NEAR(picture.GetTransform().GetLocalPosition().y, rest.y, 1e-4f);
  RunSteps(static_cast<int>(Player::PIT_FALL_TIME * 60.0f) + 2);
  EXPECT_NEAR(picture.GetTransform().GetLocalPosition().y, rest.y - Player::PIT_FALL_DEPTH, 0.01f);
  // The world position this time: the picture slides sideways to the pit's centre, while the
  // body's own position is checked separately below.
  EXPECT_NEAR(picture.GetTransform().GetPosition().x, Steed().GetPitX(), 0.01f) << "into the middle of the hole";
  EXPECT_EQ(picture.GetSortingOrder(), Player::PIT_FALL_ORDER) << "behind the soil, which hides it";
  const float bodyX = Steed().GetTransform().GetPosition().x;
  // As long as the outro's move takes for a struck steed, so a move wrongly started here would
  // show in the body's position.
  RunSteps(90);
  EXPECT_FLOAT_EQ(Steed().GetTransform().GetPosition().x, bodyX) << "nothing drags it out of the hole";
  ASSERT_NE(Over().GetVarrek(), nullptr);
  EXPECT_NEAR(Over().GetVarrek()->GetTransform().GetPosition().x, Steed().GetPitX() - GameOverSubState::RIDER_PIT_GAP,
              0.01f);
  // The next run's steed is whole again.
  ASSERT_TRUE(RunUntilState(EState::Leaderboards, 8.0f));
  // The saved picture reference is used again after this, which works because the next run revives
  // the same steed.
  States().TransitionTo(EState::Gameplay);
  ASSERT_TRUE(RunUntil([&] { return !Steed().IsDead(); }, 300));
  EXPECT_FALSE(Steed().FellIntoPit());
  EXPECT_EQ(picture.GetTransform().GetLocalPosition(), rest);
  EXPECT_EQ(picture.GetSortingOrder(), order);
}

TEST_F(GameOverSubStateTest, WithTapsTheNextRunStartsWithinOneAndAHalfSecondsOfTheDeath) {
  StartPlaying();
  std::uint64_t runStarted = 0;
  // Notes the step at which the gameplay state is entered; the difference to the step of the death
  // is the time measured.
  Run().OnStateEnter.SubscribeFunction([&] { runStarted = GetEngine().GetStepCount(); });
  // Down and up are queued together, and the step makes the game read them as one press.
  auto tap = [&] {
    GetEngine().GetInput().QueuePointerDown({960.0f, 700.0f});
    GetEngine().GetInput().QueuePointerUp({960.0f, 700.0f});
    RunSteps(1);
  };
  Steed().Death();
  const std::uint64_t died = GetEngine().GetStepCount();
  // A press within the first half second is taken as the player's last jump.
  RunSteps(10);
  tap();
  TapKey(Key::Space);
  // The 12 taken off stand for the ten steps waited and the two presses, so this ends at the last
  // moment when presses are still ignored.
  RunSteps(static_cast<int>(GameOverSubState::SKIP_AFTER * 60.0f) - 12);
  ASSERT_EQ(SubState(), static_cast<int>(EGameState::GameOver));
  EXPECT_TRUE(Over().GetOutroSequence().IsActive()) << "the outro goes on";
  RunSteps(1);
  tap();  // skips the rest
  EXPECT_FALSE(Over().GetOutroSequence().IsActive());
  ASSERT_TRUE(RunUntilState(EState::Leaderboards, 1.0f));
  TapKey(Key::Enter);  // retry is selected and acts at once
  ASSERT_TRUE(RunUntilState(EState::Gameplay, 1.0f));
  // 90 steps at 60 to the second are the second and a half allowed.
  EXPECT_LE(runStarted - died, 90u) << "death to the next run: " << (runStarted - died) << " steps";
  // Entering the state is not enough: the run counts as started once the steed lives and the world
  // moves.
  ASSERT_TRUE(RunUntil([&] { return !Steed().IsDead(); }, 300));
  EXPECT_TRUE(CurrentWorld().IsMoving);
}

}  // namespace
}  // namespace kolva::testing
