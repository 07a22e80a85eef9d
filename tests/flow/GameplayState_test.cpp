/*
 * Drives whole runs through the gameplay state, from the fade-in over the levels and their
 * transitions to the death, the results and the next run. The tests act as a player would, through
 * the screens' click handlers, or push the run on directly with Death(), ForceLevelChange() and
 * queued focus changes, then step the engine until the expected state or sub-state is reached.
 * What they check is mostly what must hold from run to run: scores and labels start afresh,
 * handlers are subscribed once, object counts do not grow, and a recorded run ends as it did
 * before.
 */
#include "flow/GameplayState.hpp"

#include <functional>
#include <string>

#include "RunFixture.hpp"
#include "core/RunJournal.hpp"
#include "daynight/SunMoonController.hpp"
#include "flow/CheatHooks.hpp"
#include "flow/DailyRun.hpp"
#include "flow/LeaderboardsState.hpp"
#include "flow/TitleScreenState.hpp"
#include "flow/UILeaderboardsScreen.hpp"
#include "flow/UITitleCard.hpp"
#include "flow/WorldRasters.hpp"
#include "platform/io/LogCapture.hpp"
#include "platform/math/Random.hpp"
#include "platform/ui/Text.hpp"
#include "services/SettingsManager.hpp"
#include "services/audio/AudioManager.hpp"
#include "services/audio/MusicTrack.hpp"

namespace kolva::testing {
namespace {

class GameplayStateTest : public RunFixture {
 protected:
  // Static because the hook takes a plain function pointer, which cannot carry a test object. The
  // count therefore outlasts a test, and the one that uses it sets it to zero first.
  static inline int s_Refreshed = 0;
  static void CountRefresh() { ++s_Refreshed; }

  void LoseFocus() {
    GetEngine().GetInput().QueueFocus(false);
    // The queued change takes effect in a step, so one is run before the caller looks at the
    // pause.
    RunSteps(1);
  }
  GameObject& SteedObject() { return *Game::Prefabs().GetInstance(EPrefab::PlayerObject); }
  /// The name of the music track playing (named after its EMusic id).
  static std::string Music() {
    MusicTrack* track = Game::Audio().GetCurrentMusic();
    // An empty name means silence: there is no track, or the current one has stopped.
    return track != nullptr && track->IsPlaying() ? track->GetGameObject().GetName() : "";
  }
  static std::string MusicOf(EPrefab world) {
    // Read from the world's own instance, so the worlds must exist already. Tests search for this
    // text within Music() instead of asking for equality.
    return std::string(ToString(Game::Prefabs().GetInstanceComponent<World>(world)->Soundtrack()));
  }
  std::string ScoreText() { return Hud().GetPointsLabel()->GetText(); }
  std::string LevelText() { return Hud().GetLevelLabel()->GetText(); }
};

TEST_F(GameplayStateTest, ARunStartsInWorldOneWithTheScoreTextAndShowsTheSteedOnceTheScreenIsIn) {
  s_Refreshed = 0;
  // Set before the run starts, since the one call expected comes from the start itself.
  CheatHooks::RefreshAll = &CountRefresh;
  StartRun();
  EXPECT_EQ(s_Refreshed, 1) << "the developer panel is brought in line with the new run";
  EXPECT_EQ(Game::Instance()->CurrentWorldPrefab, EPrefab::World1Object);
  EXPECT_TRUE(Game::Prefabs().GetInstance(EPrefab::World1Object)->IsActiveSelf());
  for (const EPrefab other :
       {EPrefab::World2Object, EPrefab::World3Object, EPrefab::World4Object, EPrefab::World5Object}) {
    ASSERT_NE(Game::Prefabs().GetInstance(other), nullptr) << "every world exists from the first run on";
    EXPECT_FALSE(Game::Prefabs().GetInstance(other)->IsActiveSelf());
  }
  EXPECT_EQ(ScoreText(), "Score");
  EXPECT_EQ(LevelText(), "1-1");
  EXPECT_FALSE(SteedObject().IsActiveSelf()) << "hidden while the screen fades in";
  EXPECT_FALSE(CurrentWorld().IsMoving);
  // No sub-state is active during the fade-in. The game loop begins when the steed appears, which
  // is why the wait below watches the steed and then checks the sub-state.
  EXPECT_EQ(SubState(), AState::INVALID);
  ASSERT_TRUE(RunUntil([&] { return SteedObject().IsActiveSelf(); }, 120));
  EXPECT_EQ(SubState(), static_cast<int>(EGameState::GameLoop));
  EXPECT_TRUE(Game::Audio().IsMusicPlaying());
  EXPECT_TRUE(Run().GetSunMoonController()->IsRunning()) << "world 1 has a sun cycle";

  // The event carries a change, not a total: 5 and then -2 leave 3. Until the first change the
  // label keeps the word "Score" instead of a number.
  Steed().OnScoreChange.Raise(5);
  EXPECT_EQ(ScoreText(), "5");
  Steed().OnScoreChange.Raise(-2);
  EXPECT_EQ(ScoreText(), "3");
  EXPECT_EQ(Run().Points(), 3);
}

// What a level spawns as it goes is made ahead with its world: the
// obstacles and creatures in the world's own looks, its pickups, and the
// steed's run effects; another world's fences are not held.
TEST_F(GameplayStateTest, TheWorldInPlayHoldsWhatItsLevelsSpawnInItsOwnLooks) {
  StartRun();
  auto* render = GetEngine().FindSystem<RenderSystem>();
  ASSERT_NE(render, nullptr);
  const auto names = [&](std::string_view key) {
    std::vector<std::string> out;
    // A key with nothing held gives an empty list, on which the checks for absent names would pass
    // by themselves. The names required from the same list rule that out.
    if (const auto* sprites = render->FindHeldSprites(key)) {
      for (const Sprite* sprite : *sprites) {
        out.push_back(sprite->GetName());
      }
    }
    return out;
  };
  const auto has = [](const std::vector<std::string>& set, std::string_view name) {
    return std::find(set.begin(), set.end(), name) != set.end();
  };
  const std::vector<std::string> world = names(WorldRasters::IN_PLAY);
  for (const char* spawned : {"world1/fence", "world1/fence_tall_double", "world1/pit", "creatures/raven_0",
                              "creatures/manticore_3", "apple", "carrot"}) {
    EXPECT_TRUE(has(world, spawned)) << spawned;
  }
  // Names from other worlds, which would turn up here if the sprites of all five worlds were held
  // at once.
  for (const char* other : {"world2/fence", "world5/pit", "world3/sky"}) {
    EXPECT_FALSE(has(world, other)) << other;
  }
  const std::vector<std::string> steed = names(WorldRasters::STEED);
  for (const char* effect : {"fx/dust", "fx/sparkle", "fx/hit", "fx/speed_line"}) {
    EXPECT_TRUE(has(steed, effect)) << effect;
  }
}

TEST_F(GameplayStateTest, TheRoadThroughTwoLevelsAndADeathEndsOnTheResultsWithTheRunReported) {
  // Added before the run starts, so that the journal has the run from its beginning and can give a
  // snapshot as soon as play is under way.
  RunJournal& journal = GetEngine().AddSystem(std::make_unique<RunJournal>(), StepPhase::None);
  Player::invincibility = true;  // nothing in the levels may end the run early
  StartPlaying();
  RunSnapshot snapshot;
  ASSERT_TRUE(journal.TakeSnapshot(snapshot));
  EXPECT_EQ(snapshot.World, 1);
  EXPECT_NE(Music().find(MusicOf(EPrefab::World1Object)), std::string::npos) << Music();
  ASSERT_TRUE(RunUntilSub(EGameState::GameTransition, LEVEL_LENGTH + 2.0f));
  ASSERT_TRUE(RunUntilSub(EGameState::GameLoop, 10.0f));
  EXPECT_EQ(Run().Level(), 2);
  EXPECT_EQ(Game::Instance()->CurrentWorldPrefab, EPrefab::World2Object);
  EXPECT_EQ(LevelText(), "1-2");
  // The game loop can be entered while IsDead() is still true, so the test waits up to two seconds
  // for the steed to be in play before it looks at the music.
  ASSERT_TRUE(RunUntil([&] { return !Steed().IsDead(); }, 120));
  EXPECT_NE(Music().find(MusicOf(EPrefab::World2Object)), std::string::npos) << "each world its music: " << Music();
  ASSERT_TRUE(RunUntilSub(EGameState::GameTransition, LEVEL_LENGTH + 2.0f));
  ASSERT_TRUE(RunUntilSub(EGameState::GameLoop, 10.0f));
  EXPECT_EQ(LevelText(), "1-3");
  ASSERT_TRUE(RunUntil([&] { return !Steed().IsDead(); }, 120));
  RunSteps(60);
  // Read right before the death, with no step between, so the journal and the results screen can
  // be held to exactly this number.
  const int points = Run().Points();
  EXPECT_GT(points, 2 * static_cast<int>(LEVEL_LENGTH)) << "a point a second at least";
  Steed().Death();
  // Checked without running a step: the death itself moves the run to the game over.
  EXPECT_EQ(SubState(), static_cast<int>(EGameState::GameOver));
  ASSERT_TRUE(RunUntilState(EState::Leaderboards, 8.0f));
  EXPECT_FALSE(journal.TakeSnapshot(snapshot)) << "no run in play on the results";
  ASSERT_EQ(journal.GetEndedRuns().size(), 1u);
  EXPECT_EQ(journal.GetEndedRuns()[0].Points, points);
  EXPECT_EQ(journal.GetEndedRuns()[0].Level, 3);
  EXPECT_GT(journal.GetEndedRuns()[0].Seconds, 2 * LEVEL_LENGTH);
  auto& results = static_cast<LeaderboardsState&>(*States().GetState(EState::Leaderboards));
  EXPECT_EQ(results.GetScreen()->GetScoreLabel()->GetText(), std::to_string(points));
  EXPECT_FALSE(SteedObject().IsActiveSelf());
  EXPECT_FALSE(Game::Prefabs().GetInstance(EPrefab::World3Object)->IsActiveSelf());
  EXPECT_EQ(Game::UI().GetInstance(static_cast<int>(EUIPanel::GameplayScreen)), nullptr) << "the HUD goes with the run";
}

TEST_F(GameplayStateTest, TenRunsWithRetryAndReturnLeaveOneSubscriptionPerHandlerAndNoLeakedObjects) {
  StartPlaying();
  // Starts at 1 because the first run was entered before the handler below is subscribed. After
  // the pass with run = 0 a second run has been entered, hence the run + 2 further down.
  int entered = 1;
  Run().OnStateEnter.SubscribeFunction([&entered] { ++entered; });
  std::size_t objects = 0;
  for (int run = 0; run < 10; ++run) {
    SCOPED_TRACE("run " + std::to_string(run + 1));
    // A count of 2 would mean that an earlier run left its handler behind, and points would then
    // be added twice. The matching 0 after the death shows that the handler goes with the run, not
    // at the next start.
    EXPECT_EQ(Steed().OnScoreChange.GetCount(), 1u);
    EXPECT_EQ(Steed().OnShowPointPopup.GetCount(), 1u);
    EXPECT_EQ(Steed().OnCooldownBarFill.GetCount(), 1u);
    EXPECT_EQ(Steed().OnDeath.GetCount(), 1u);
    EXPECT_EQ(Run().Points(), 0);
    EXPECT_EQ(LevelText(), "1-1");
    RunSteps(60);
    Steed().Death();
    ASSERT_TRUE(RunUntilState(EState::Leaderboards, 8.0f));
    EXPECT_EQ(Steed().OnDeath.GetCount(), 0u);
    auto& results = static_cast<LeaderboardsState&>(*States().GetState(EState::Leaderboards));
    // The results are reached before they take input, so the click has to wait for them.
    ASSERT_TRUE(RunUntil([&] { return results.IsInteractable(); }, 120));
    // Even passes retry from the results and odd ones go back through the title, so both ways into
    // a new run are taken five times.
    if (run % 2 == 0) {
      results.GetScreen()->HandleRetryClicked();
      results.GetScreen()->HandleRetryClicked();  // a second press starts no second run
    } else {
      // Back through the title, whose start button begins the next run.
      results.GetScreen()->HandleReturnClicked();
      ASSERT_TRUE(RunUntilState(EState::TitleScreen, 3.0f));
      ASSERT_TRUE(RunUntil([&] { return States().GetState(EState::TitleScreen)->IsInteractable(); }, 600));
      static_cast<TitleScreenState&>(*States().GetState(EState::TitleScreen)).HandleStartGameClicked();
    }
    ASSERT_TRUE(RunUntilState(EState::Gameplay, 10.0f));
    ASSERT_TRUE(RunUntil([&] { return !Steed().IsDead(); }, 300));
    EXPECT_EQ(entered, run + 2);
    // Objects waiting to be removed would be counted as leaks, so they are flushed out first.
    GetScene().Flush();
    // By the end of pass 1 both the retry and the way through the title have been used, so the
    // screens they create are part of the baseline. The eight later passes must match it exactly.
    if (run == 1) {
      objects = GetScene().GetObjectCount();  // once every kind of screen has been seen
    } else if (run > 1) {
      EXPECT_EQ(GetScene().GetObjectCount(), objects);
    }
  }
}

TEST_F(GameplayStateTest, LoopAfterLoopTheObjectsBodiesAndComponentsStayWhatTheFirstLevelHad) {
  struct Counts {
    std::size_t objects;
    std::size_t bodies;
    std::size_t components;
    bool operator==(const Counts&) const = default;
  };
  const auto count = [this] {
    std::size_t components = 0;
    // A std::function, since a lambda held in an auto variable cannot name itself in its own body.
    // It adds up the components of an object and of all its descendants.
    const std::function<void(const GameObject&)> add = [&](const GameObject& object) {
      components += object.GetComponentCount();
      for (const GameObject* child : object.GetChildren()) {
        add(*child);
      }
    };
    for (const GameObject* root : GetScene().GetRootObjects()) {
      add(*root);
    }
    return Counts{GetScene().GetObjectCount(), GetEngine().GetSystem<PhysicsWorld>().GetBodyCount(), components};
  };
  // Short levels, the steed unhurt: three loops of the five worlds, whose
  // later loops spawn faster and other kinds.
  StartPlaying(2.0f);
  Player::invincibility = true;
  // Taken at the start of play. The later counts are made with obstacles on their way and must
  // still be equal, so spawning has to draw on objects that exist already and add none.
  const Counts first = count();
  int levels = 0;
  for (int loop = 1; loop <= 3; ++loop) {
    for (int level = 1; level <= 5; ++level) {
      SCOPED_TRACE("loop " + std::to_string(loop) + ", level " + std::to_string(level));
      // The first pass finds loop 1, level 1 already in play. The others wait for the run to get
      // there by itself, for at most 30 seconds of steps.
      ASSERT_TRUE(RunUntil([&] { return Run().Loop() == loop && Run().Level() == level; }, 30 * 60));
      ASSERT_TRUE(RunUntilSub(EGameState::GameLoop, 10.0f));
      // One and a half seconds, which still falls within a level of two.
      RunSteps(90);  // obstacles on their way
      const Counts now = count();
      EXPECT_EQ(now.objects, first.objects);
      EXPECT_EQ(now.bodies, first.bodies);
      EXPECT_EQ(now.components, first.components);
      ++levels;
    }
  }
  EXPECT_EQ(levels, 15);
}

TEST_F(GameplayStateTest, EveryRunsFirstLevelTakesItsLengthFromItsOwnRecord) {
  // World n lasts 5 + n seconds, so a length taken from the wrong world shows.
  DataReport report;
  const PhysicsSettings physics = PhysicsSettings::Load(KOLVA_TEST_DATA_DIR "/physics.json", report);
  // This test sets up the physics and the game itself instead of calling StartPlaying(), because
  // the level lengths must be changed in the data before the first run reads them.
  GetEngine().AddSystem(std::make_unique<PhysicsWorld>(physics.GetGravity()), StepPhase::Physics);
  StartGame(&FlowFixture::MakeState, [](GameRootData& data) {
    // Index 0 is world 1 with 6 seconds and index 2 is world 3 with 8, the two lengths checked
    // below.
    for (std::size_t i = 0; i < data.Data->Worlds.size(); ++i) {
      data.Data->Worlds[i].LevelLength = 6.0f + static_cast<float>(i);
    }
  });
  Player::invincibility = true;
  // The second run is the one that matters: the first ends in world 3, so a length carried over
  // would show as 8 instead of 6.
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    States().TransitionTo(EState::Gameplay);
    ASSERT_TRUE(RunUntil([&] { return !Steed().IsDead(); }, 300));
    EXPECT_FLOAT_EQ(Game::LevelLength(), 6.0f) << "level 1 is world 1's, whatever the last run reached";
    ASSERT_NE(Run().GetSunMoonController(), nullptr);
    EXPECT_FLOAT_EQ(Run().GetSunMoonController()->GetCycleTime(), 6.0f) << "its day and night last the level";
    // Level 1 ends when its own time is up.
    ASSERT_TRUE(RunUntilSub(EGameState::GameTransition, 8.0f));
    // World 2's length is 7 seconds, so a timer below 6.5 shows that level 1 ended on its own 6.
    EXPECT_LT(Loop().GetLevelTimer(), 6.5f);
    ASSERT_TRUE(RunUntilSub(EGameState::GameLoop, 10.0f));
    ASSERT_TRUE(RunUntil([&] { return !Steed().IsDead(); }, 300));
    Loop().ForceLevelChange(3);
    ASSERT_TRUE(RunUntilSub(EGameState::GameLoop, 10.0f));
    EXPECT_EQ(Run().Level(), 3);
    EXPECT_FLOAT_EQ(Game::LevelLength(), 8.0f);
    EXPECT_FLOAT_EQ(Run().GetSunMoonController()->GetCycleTime(), 8.0f);
    ASSERT_TRUE(RunUntil([&] { return !Steed().IsDead(); }, 300));
    // Lifted for this one death and set again at once, so that the next run's levels also last
    // until their time is up.
    Player::invincibility = false;
    Steed().Death();
    Player::invincibility = true;
    ASSERT_TRUE(RunUntilState(EState::Leaderboards, 8.0f));
  }
}

TEST_F(GameplayStateTest, AWorldsEventIsSentTheFirstTimeItIsCompletedAndNeverAgainAfterARestart) {
  const std::string sent = "[TELEMETRY] Registering event world1_completed first time only";
  Player::invincibility = true;
  // The second round rests on the settings store outliving ResetEngine(): the event is noted there
  // as sent, so the same world completed again logs nothing.
  for (const int expected : {1, 0}) {
    SCOPED_TRACE(expected == 1 ? "first start" : "after a restart, same store");
    ResetEngine();
    // Made anew in each round and before play starts, so the count covers this round's run alone.
    LogCapture log;
    StartPlaying();
    ASSERT_TRUE(RunUntilSub(EGameState::GameTransition, LEVEL_LENGTH + 2.0f));
    ASSERT_TRUE(RunUntilSub(EGameState::GameLoop, 10.0f));
    EXPECT_EQ(log.Count(LogLevel::Info, sent), expected);
  }
}

TEST_F(GameplayStateTest, FocusLossPausesOnlyInTheGameLoop) {
  StartRun();
  LoseFocus();
  EXPECT_FALSE(Game::IsPaused()) << "the fade-in is no game loop";
  // Focus has to come back before it can be lost again, so it is returned here and once more after
  // the death.
  GetEngine().GetInput().QueueFocus(true);
  ASSERT_TRUE(RunUntilSub(EGameState::GameLoop, 2.0f));
  RunSteps(30);
  LoseFocus();
  EXPECT_TRUE(Game::IsPaused());
  GetEngine().GetInput().QueueFocus(true);
  RunSteps(1);
  EXPECT_TRUE(Game::IsPaused()) << "focus back resumes nothing";
  // The pause is lifted by hand, because the return of focus leaves it in place and the run could
  // not go on to the death.
  Hud().OnResumeClicked();
  RunSteps(60);
  Steed().Death();
  GetEngine().GetInput().QueueFocus(true);
  RunSteps(30);
  LoseFocus();
  EXPECT_FALSE(Game::IsPaused()) << "the game over cannot be paused";
  EXPECT_FALSE(Hud().GetPauseButton()->IsActiveSelf());
}

}  // namespace
}  // namespace kolva::testing

namespace kolva::testing {
namespace {

// Through the buttons: the title's "Today's run" plays the day's seed (the
// device's date), the results say the day's best, retry plays today's run
// again, and Watch plays the run that ended again, keeping no score.
TEST_F(GameplayStateTest, TodaysRunFromTheTitleTheDaysBestOnTheResultsRetryAndWatch) {
  StartRun();
  // Set before the daily button is pressed, as the date decides the seed. The first run is an
  // ordinary one, and its results must not show a best of the day.
  GetEngine().GetDevice().SetToday({2025, 6, 1});
  ASSERT_TRUE(RunUntil([&] { return Steed().IsDead() == false; }, 300));
  Steed().Death();  // a first run as it comes
  ASSERT_TRUE(RunUntilState(EState::Leaderboards, 8.0f));
  auto* results = static_cast<LeaderboardsState*>(States().GetState(EState::Leaderboards));
  EXPECT_FALSE(results->GetScreen()->GetTodaysBestLabel()->GetGameObject().IsActiveSelf());
  EXPECT_TRUE(results->GetScreen()->GetWatchButton()->IsActiveSelf());
  results->GetScreen()->HandleReturnClicked();
  ASSERT_TRUE(RunUntilState(EState::TitleScreen, 3.0f));
  auto& title = static_cast<TitleScreenState&>(*States().GetState(EState::TitleScreen));
  ASSERT_TRUE(RunUntil([&] { return title.IsInteractable(); }, 600));
  title.GetTitleCard()->HandleDailyClicked();
  ASSERT_TRUE(RunUntilState(EState::Gameplay, 10.0f));
  EXPECT_TRUE(Run().Runs().IsDailyRun());
  EXPECT_EQ(Run().Runs().GetDailyDate(), (CalendarDate{2025, 6, 1}));
  // The recording keeps the state its random numbers started from. Comparing it with a generator
  // seeded from the same date shows that the day's seed was used, with no need to compare what was
  // spawned.
  EXPECT_EQ(Run().Runs().GetRecorder().GetRecording().randomState, Random(DailyRun::SeedFor({2025, 6, 1})).GetState());
  // No press: the first obstacle ends it (a death the recording can play
  // again, as a death of the developer panel's could not be).
  ASSERT_TRUE(RunUntil([&] { return Steed().IsDead() == false; }, 300));
  ASSERT_TRUE(RunUntilSub(EGameState::GameOver, 20.0f));
  const int points = Run().Points();
  ASSERT_TRUE(RunUntilState(EState::Leaderboards, 8.0f));
  results = static_cast<LeaderboardsState*>(States().GetState(EState::Leaderboards));
  const Text* best = results->GetScreen()->GetTodaysBestLabel();
  EXPECT_TRUE(best->GetGameObject().IsActiveSelf());
  EXPECT_EQ(best->GetText(), "Today's best : " + std::to_string(points));
  // Kept to be compared after the watched run, which reaches the same points and must leave the
  // stored value as it is.
  const std::string stored = Game::Settings().LoadSetting(SettingsManager::HIGHSCORE);

  // Watch: the run again, and the results again with nothing stored.
  results->GetScreen()->HandleWatchClicked();
  ASSERT_TRUE(RunUntilState(EState::Gameplay, 10.0f));
  EXPECT_TRUE(Run().Runs().IsWatching());
  EXPECT_TRUE(Run().Runs().IsDailyRun());
  // The recorder stops when the recording has been played to its end. The limit is one minute of
  // steps.
  ASSERT_TRUE(RunUntil([&] { return !Run().Runs().GetRecorder().IsRunning(); }, 60 * 60));
  // A match in the recorder and the same points together show that the run was repeated and not
  // merely played for as long.
  EXPECT_TRUE(Run().Runs().GetRecorder().MatchesRecording());
  EXPECT_EQ(Run().Points(), points);
  EXPECT_EQ(Game::Settings().LoadSetting(SettingsManager::HIGHSCORE), stored);
  ASSERT_TRUE(RunUntilState(EState::Leaderboards, 8.0f));
  results = static_cast<LeaderboardsState*>(States().GetState(EState::Leaderboards));
  // Retry after today's run is today's run again.
  ASSERT_TRUE(RunUntil([&] { return results->IsInteractable(); }, 120));
  results->GetScreen()->HandleRetryClicked();
  ASSERT_TRUE(RunUntilState(EState::Gameplay, 10.0f));
  // The retry follows the watched run, so two things are checked: the run is still the day's, and
  // watching has ended, which puts the player back in control.
  EXPECT_TRUE(Run().Runs().IsDailyRun());
  EXPECT_FALSE(Run().Runs().IsWatching());
}

}  // namespace
}  // namespace kolva::testing
