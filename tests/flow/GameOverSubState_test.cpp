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
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "services/PlatformManager.hpp"
#include "services/SettingsManager.hpp"

namespace kolva::testing {
namespace {

class GameOverSubStateTest : public RunFixture {
 protected:
  /// Plays until `points` are scored, stores `best` as the high score, dies.
  void DieWith(int points, const std::string& best) {
    StartPlaying();
    Steed().OnScoreChange.Raise(points - Run().Points());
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
    LogCapture log;
    DieWith(12, c.stored);
    EXPECT_EQ(Stored("highscore"), c.storedAfter);
    const bool unreadable = std::string(c.storedAfter) == "12";
    const std::string line = "[SETTINGS] " + Game::Platform().GetPreferenceStore().GetPath() +
                             ": setting highscore holds \"" + c.stored +
                             "\", which is no score (a whole number from 0); replaced by this run's 12";
    EXPECT_EQ(log.Count(LogLevel::Error, line), unreadable ? 1 : 0);
    EXPECT_EQ(log.At(LogLevel::Error).size(), unreadable ? 1u : 0u);
    ASSERT_TRUE(RunUntilState(EState::Leaderboards, 8.0f));
    EXPECT_EQ(Results().GetHighScoreLabel()->GetText(), unreadable ? "New high score!" : "Best score : 1500");
  }
}

/// Kills every save from the `kill`-th call of the atomic writer on (the
/// process is dead from there: nothing more reaches the disk), and counts
/// the calls, while it lives.
class KillFromCall final {
 public:
  explicit KillFromCall(int kill) {
    AtomicFile::SetFaultHook([this, kill](AtomicWriteStage, int&) {
      return m_Calls++ >= kill ? AtomicFile::Fault::Kill : AtomicFile::Fault::None;
    });
  }
  ~KillFromCall() { AtomicFile::SetFaultHook(nullptr); }
  KillFromCall(const KillFromCall&) = delete;
  KillFromCall& operator=(const KillFromCall&) = delete;
  int Calls() const { return m_Calls; }

 private:
  int m_Calls = 0;
};

TEST_F(GameOverSubStateTest, AKillAtAnyCallOfTheGameOversSaveNeverLeavesTheBestBelowAShownScore) {
  // The results of the last run showed 100 as the score and the best.
  constexpr int SHOWN = 100;
  const auto score = [](const PreferenceStore& store, const char* key) {
    int value = -1;
    EXPECT_TRUE(SettingsManager::ParseInt(store.GetString(key), value)) << key << ": " << store.GetString(key);
    return value;
  };
  int sweeps = 0;
  int below = 0;
  for (const int points : {40, SHOWN, 250}) {
    // First the calls one game over makes, counted with a kill that never
    // comes (kill -1); then a kill at each of them, and none.
    int calls = -1;
    for (int kill = -1; kill <= calls; ++kill) {
      SCOPED_TRACE("a run of " + std::to_string(points) + " points, killed at call " + std::to_string(kill));
      ResetEngine();
      std::filesystem::remove_all(prefs.Path());
      {
        PreferenceStore before(prefs.Path());
        before.SetString("highscore", std::to_string(SHOWN));
        before.SetString("lastscore", std::to_string(SHOWN));
      }
      StartPlaying();
      Steed().OnScoreChange.Raise(points - Run().Points());
      RunSteps(1);  // everything before the death is on the disk
      const bool counting = kill < 0;
      {
        KillFromCall killer(counting ? 1 << 30 : kill);
        Steed().Death();
        RunSteps(2);
        if (counting) {
          calls = killer.Calls();
          ASSERT_GE(calls, 5) << "a game over saves the settings";
          EXPECT_LE(calls, 5) << "in one replacement of the file";
          ASSERT_EQ(SubState(), static_cast<int>(EGameState::GameOver));
        }
        ResetEngine();  // the process is gone
      }
      sweeps += counting ? 0 : 1;
      // The next start of the game reads what the disk holds.
      const PreferenceStore after(prefs.Path());
      const int best = score(after, "highscore");
      const int last = score(after, "lastscore");
      EXPECT_GE(best, SHOWN);
      EXPECT_GE(best, last) << "the results would show a last score above the best";
      below += best < SHOWN || best < last ? 1 : 0;
      EXPECT_TRUE(last == SHOWN || last == points);
    }
  }
  EXPECT_EQ(below, 0);
  EXPECT_GE(sweeps, 18);
}

TEST_F(GameOverSubStateTest, TheOutroHidesPauseBringsTheSteedToRestDropsTheSignThenFadesToTheResults) {
  LogCapture log;
  DieWith(5, "0");
  EXPECT_EQ(log.Count(LogLevel::Info, "[TELEMETRY] Registering event race_over "), 1);
  EXPECT_FALSE(Hud().GetPauseButton()->IsActiveSelf());
  RectTransform& sign = *Hud().GameOverSign();
  const float start = sign.GetAnchoredPosition().y;
  ASSERT_NE(Over().GetVarrek(), nullptr);
  Transform& rider = Over().GetVarrek()->GetTransform();
  Animator& riderLook = *Over().GetVarrek()->GetComponentInChildren<Animator>();
  EXPECT_EQ(rider.GetPosition(), Vec2(GameOverSubState::RIDER_START_X, GameOverSubState::RIDER_START_Y));
  RunSteps(45);
  EXPECT_TRUE(riderLook.GetBool(GameOverSubState::IS_RUNNING));
  EXPECT_NEAR(rider.GetLocalPosition().x, (GameOverSubState::RIDER_START_X + GameOverSubState::OUTRO_X) / 2.0f, 0.3f)
      << "the rider runs at an even pace";
  RunSteps(44);
  EXPECT_NEAR(Steed().GetTransform().GetLocalPosition().x, GameOverSubState::OUTRO_X, 0.01f)
      << "the outro's move wins over the death's own slide";
  RunSteps(2);
  EXPECT_FLOAT_EQ(rider.GetLocalPosition().x, GameOverSubState::OUTRO_X);
  EXPECT_FALSE(riderLook.GetBool(GameOverSubState::IS_RUNNING)) << "it stands beside the steed";
  EXPECT_NEAR(sign.GetAnchoredPosition().y, start, 20.0f) << "the sign has only just started";
  RunSteps(120);
  const auto& panel = *Hud().GetGameObject().GetComponent<RectTransform>();
  EXPECT_NEAR(sign.GetAnchoredPosition().y, -0.5f * panel.GetCurrentHeight() - 0.5f * sign.GetCurrentHeight(), 1.0f);
  EXPECT_EQ(CurrentState(), static_cast<int>(EState::Gameplay)) << "the fade follows the drop";
  EXPECT_FALSE(Hud().GetPauseButton()->IsActiveSelf());
  ASSERT_TRUE(RunUntilState(EState::Leaderboards, 3.0f));
  EXPECT_EQ(log.Count(LogLevel::Info, "[TELEMETRY] Registering event race_over "), 1);
  EXPECT_EQ(Game::Prefabs().GetInstance(EPrefab::VarrekObject), nullptr) << "the rider goes with the run";
}

}  // namespace
}  // namespace kolva::testing
