/*
 * Drives the game root through start-up, pausing, restarts, world swaps and resets, and checks
 * what each leaves behind. The fixture builds the root from the shipped data with counting states
 * as its top-level ones, after which tests reach it through the static accessors of Game and
 * advance time with RunSteps. The preference and state directories belong to the fixture, so they
 * outlive ResetEngine and a second start can read what the first one stored. Some callbacks and
 * components hold references to a test's locals, so the order in which the engine and those locals
 * go away matters.
 */
#include "core/Game.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/GlobalTimer.hpp"
#include "core/PrefabDatabase.hpp"
#include "game/GameRootBuilder.hpp"
#include "game/GameRootData.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/io/LogCapture.hpp"
#include "platform/io/PreferenceStore.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/UiComponents.hpp"
#include "platform/ui/UiSystem.hpp"
#include "services/Localization.hpp"
#include "services/ServicesComponents.hpp"
#include "services/SettingsManager.hpp"
#include "services/Telemetry.hpp"
#include "support/EngineFixture.hpp"
#include "testkit/TempDir.hpp"
#include "ui/UI.hpp"
#include "ui/UIComponents.hpp"
#include "world/ARunner.hpp"
#include "world/GameData.hpp"

namespace kolva {
namespace {

// Counts its enters, leaves and updates, and reports its own destruction through a flag owned by
// the test. That separates a state that was merely dropped, with no leave counted, from one that
// was freed.
class CountingState final : public AState {
 public:
  explicit CountingState(int id, bool* destroyed = nullptr) : AState(id), m_Destroyed(destroyed) {}
  ~CountingState() override {
    // The states made by the factory in StartGame pass no flag, so null is the usual case here.
    if (m_Destroyed != nullptr) {
      *m_Destroyed = true;
    }
  }
  void HandleEnter(AState*) override { ++enters; }
  void HandleLeave(AState*) override { ++leaves; }
  void HandleUpdate() override { ++updates; }
  int enters = 0;
  int leaves = 0;
  int updates = 0;

 private:
  // Borrowed from the test and written in the destructor, so the bool has to outlive the state, or
  // the state has to be destroyed before the test returns.
  bool* m_Destroyed;
};

class GameTest : public testing::EngineFixture {
 protected:
  // Builds the root from the shipped data, as the program does, with
  // counting states for the top-level ones.
  GameObject& StartGame(const std::string& locale = "pl_PL.UTF-8", const TemplateLibrary* templates = nullptr) {
    // The locale is set before the root is built because start-up chooses the language: with an
    // empty store, pl_PL.UTF-8 ends up as "Polski".
    GetEngine().GetDevice().SetLocale(locale);
    GameRootData data;
    DataReport report;
    EXPECT_TRUE(GameRootData::Load(KOLVA_TEST_DATA_DIR, data, report)) << report.ToString();
    // The data is moved into the root here, so the local must not be read afterwards. Without
    // templates no UI template is handed over, and ResetGame then reaches the title screen within
    // the call instead of after a fade.
    return GameRootBuilder::Build(
        GetScene(), std::move(data), {KOLVA_TEST_DATA_DIR, prefs.Path(), state.Path(), ""},
        [this](EState id) {
          // Recording happens before the state is made, so the list holds the order of the
          // requests themselves. The enum value becomes the state's id.
          madeStates.push_back(id);
          return std::make_unique<CountingState>(static_cast<int>(id));
        },
        templates);
  }

  /// The shipped UI template, with the engine systems its fades need.
  const TemplateLibrary& UiTemplates() {
    // This has to run before the root is built. A test that writes the call as an argument of
    // StartGame gets that order for free, as arguments are evaluated before the body runs.
    UiSystem::Install(GetEngine(), "");
    GetEngine().AddSystem(std::make_unique<TweenManager>(), StepPhase::Animation);
    // The component types go into the registry before the template text is added and checked,
    // since the library was constructed on that registry.
    RegisterUiComponents(registry);
    RegisterServicesComponents(registry);
    RegisterGameUiComponents(registry);
    std::ifstream in(KOLVA_TEST_DATA_DIR "/templates/UI.json");
    std::stringstream text;
    text << in.rdbuf();
    // One report collects the problems of both the parsing and the check, so a failure message
    // shows either kind.
    DataReport report;
    library.AddFromText(GameRootBuilder::UI_TEMPLATE, text.str(), "UI.json", report);
    EXPECT_TRUE(library.CheckAll(report)) << report.ToString();
    return library;
  }

  // Declared ahead of the library because members are initialised in declaration order and the
  // library takes the registry in its constructor. Destruction runs the other way round, so the
  // library goes first.
  ComponentRegistry registry;
  TemplateLibrary library{registry};

  testing::TempDir prefs;
  testing::TempDir state;
  /// The ids the root asked the factory for, in order.
  std::vector<EState> madeStates;
};

TEST_F(GameTest, StartUpRunsInOrderAndEntersTheSplashState) {
  EXPECT_EQ(Game::Instance(), nullptr);
  // Any scale other than 1 would do: it makes the later check for exactly 1.0 prove that start-up
  // sets the scale, not that nobody had touched it.
  GetClock().SetTimeScale(0.25f);
  LogCapture log;
  StartGame();
  ASSERT_NE(Game::Instance(), nullptr);

  const auto infos = log.At(LogLevel::Info);
  // Gives the position of the first info line containing the fragment. A missing line fails the
  // expectation but still yields a number, the size of the list, so the comparisons below can run
  // and report too.
  auto indexOf = [&](const std::string& fragment) {
    const auto it = std::find_if(infos.begin(), infos.end(),
                                 [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
    EXPECT_NE(it, infos.end()) << fragment;
    return it - infos.begin();
  };
  const auto settings = indexOf("[SETTINGS] Settings ready");
  const auto telemetry = indexOf("[TELEMETRY] Initialising analytics");
  const auto l10n = indexOf("[L10N] Loading dictionary");
  const auto splash = indexOf("[GAME] Entered state SplashScreen");
  // Only the relative order counts. Other info lines may lie between these four without failing
  // the test.
  EXPECT_LT(settings, telemetry);
  EXPECT_LT(telemetry, l10n);
  EXPECT_LT(l10n, splash);
  EXPECT_TRUE(log.At(LogLevel::Error).empty()) << ::testing::PrintToString(log.At(LogLevel::Error));

  Game& game = *Game::Instance();
  EXPECT_EQ(game.States->CurrentStateId(), static_cast<int>(EState::SplashScreen));
  EXPECT_EQ(madeStates,
            (std::vector<EState>{EState::SplashScreen, EState::TitleScreen, EState::Gameplay, EState::Leaderboards}));
  // The ids run from 0 to 3 and match the enum, so looking up id 2 has to give a state that itself
  // says 2.
  for (int id = 0; id < 4; ++id) {
    ASSERT_NE(game.States->GetState(id), nullptr);
    EXPECT_EQ(game.States->GetState(id)->StateId(), id);
  }
  // The cast holds because the factory in StartGame makes nothing but CountingState objects.
  EXPECT_EQ(static_cast<CountingState*>(game.States->GetState(EState::SplashScreen))->enters, 1);
  EXPECT_EQ(GetClock().GetTargetFrameRate(), 60);
  EXPECT_EQ(GetClock().GetTimeScale(), 1.0f);
  EXPECT_FALSE(Game::IsPaused());
  EXPECT_FLOAT_EQ(Game::LevelLength(), Game::GameData().Worlds.front().LevelLength);
  EXPECT_EQ(Game::LevelCycle().size(), 5u);
  EXPECT_EQ(game.CurrentWorldPrefab, EPrefab::World1Object);
  EXPECT_FLOAT_EQ(game.TargetHorizontalViewingVolume(), 21.7f);
  EXPECT_EQ(Game::L10N().CurrentLanguage(), "Polski");
  EXPECT_EQ(Game::L10N().GetText("game_score"), "Wynik");
  EXPECT_EQ(Game::Telemetry().RaceOverKey(), "race_over");
  EXPECT_EQ(Game::Telemetry().TelemetryKeyOf(EPrefab::World3Object), "world3_completed");
  EXPECT_EQ(Game::GlobalTimer().GetEvents().size(), 0u);
}

// Starts the game twice over one preference directory, the second time with a German locale. The
// stored language has to win over the locale, and the file must not be touched at all.
TEST_F(GameTest, FirstStartUpWritesLanguageAndDefaultsAndASecondOneRewritesNothing) {
  StartGame("pl_PL.UTF-8");
  RunSteps(60);
  const std::string path = prefs.Path() + "/" + PreferenceStore::FILE_NAME;
  // A separate store opened on the same directory reads what reached the disk, independent of what
  // the running game holds in memory.
  const auto stored = PreferenceStore(prefs.Path()).GetAll();
  EXPECT_EQ(stored.at("language"), "Polski");
  for (const DefaultSettingEntry& entry : Game::Settings().GetDefaultEntries()) {
    EXPECT_EQ(stored.at(entry.Key), entry.DefaultValue) << entry.Key;
  }
  std::ifstream before(path);
  const std::string firstBytes((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
  const auto firstTime = std::filesystem::last_write_time(path);

  ResetEngine();
  EXPECT_EQ(Game::Instance(), nullptr);
  StartGame("de_DE.UTF-8");
  RunSteps(60);
  std::ifstream after(path);
  const std::string secondBytes((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>());
  // Equal bytes alone would also pass if the second start wrote the same content again. The
  // unchanged write time rules that out.
  EXPECT_EQ(secondBytes, firstBytes);
  EXPECT_EQ(std::filesystem::last_write_time(path), firstTime);
  EXPECT_EQ(Game::L10N().CurrentLanguage(), "Polski");
}

TEST_F(GameTest, PauseStopsTheClockAndResumingRestoresExactlyOne) {
  StartGame();
  Game::SetIsPaused(true);
  EXPECT_TRUE(Game::IsPaused());
  EXPECT_EQ(GetClock().GetTimeScale(), 0.0f);
  int fired = 0;
  // With a delay of zero the event is due as soon as time moves, so during the ten steps below
  // only the stopped clock holds it back.
  Game::GlobalTimer().NewDelayedEvent([&] { ++fired; }, 0.0f, false);
  RunSteps(10);
  EXPECT_EQ(fired, 0);
  // The scale is changed during the pause to show that resuming sets exactly 1.0 rather than
  // keeping the 0.3 found at that moment.
  GetClock().SetTimeScale(0.3f);
  Game::SetIsPaused(false);
  EXPECT_EQ(GetClock().GetTimeScale(), 1.0f);
  RunSteps(1);
  EXPECT_EQ(fired, 1);
}

TEST_F(GameTest, RootTicksTheCurrentStateEveryStep) {
  StartGame();
  // The factory has already made a state with this id. The transition below reaches the newly
  // added one, as its own update count shows.
  auto& counting = Game::Instance()->States->AddState<CountingState>(static_cast<int>(EState::TitleScreen));
  Game::Instance()->States->TransitionTo(EState::TitleScreen);
  RunSteps(3);
  EXPECT_EQ(counting.updates, 3);
}

// Switching the root off and on repeats the whole start-up. The old machine is replaced without
// leaving its current state, yet it is kept alive, which the flag and the parent pointer show.
TEST_F(GameTest, EnablingTheRootAgainRunsTheWholeStartUpWithoutLeavingTheOldState) {
  GameObject& root = StartGame();
  Game& game = *Game::Instance();
  bool oldDestroyed = false;
  auto& old = game.States->AddState<CountingState>(static_cast<int>(EState::SplashScreen), &oldDestroyed);
  game.States->TransitionTo(EState::SplashScreen);
  // A weak pointer does not keep the dictionary alive, so its expiry after the restart proves that
  // no shared owner of the old one remains.
  const std::weak_ptr<Localization> oldL10n = Game::L10NShared();
  // Kept for comparing addresses. The old machine is still alive after the restart, so the new one
  // cannot have been placed at the same address and the inequality below is meaningful.
  const FiniteStateMachine* oldMachine = game.States.get();
  const int leavesBefore = old.leaves;

  // Capturing begins after the first start-up, so the counts of 1 below belong to the restart
  // alone.
  LogCapture log;
  root.SetActive(false);
  root.SetActive(true);
  EXPECT_EQ(Game::Instance(), &game);
  EXPECT_TRUE(oldL10n.expired());  // a new dictionary replaced it
  EXPECT_NE(game.States.get(), oldMachine);
  EXPECT_EQ(game.States->CurrentStateId(), static_cast<int>(EState::SplashScreen));
  EXPECT_EQ(log.Count(LogLevel::Info, "[GAME] Entered state SplashScreen"), 1);
  EXPECT_EQ(log.Count(LogLevel::Info, "[L10N] Loading dictionary"), 1);

  // The old state was not left, is not ticked any more, and is still alive
  // for whatever callback may still name it.
  RunSteps(2);
  // An assertion that ends the test, because the lines below read through a reference that would
  // dangle if the state were gone.
  ASSERT_FALSE(oldDestroyed);
  EXPECT_EQ(old.leaves, leavesBefore);
  // The total is zero, not just unchanged: no step ran between this state's entry and the restart.
  EXPECT_EQ(old.updates, 0);
  EXPECT_EQ(old.GetParent(), oldMachine);
  // It goes with the root.
  ResetEngine();
  EXPECT_TRUE(oldDestroyed);
}

// At most one dropped machine is kept. The first restart drops machine one and keeps it, the
// second frees machine one and keeps machine two, and the next frees machine two. Each flag sits
// in a state owned by its machine and so reports that machine's end.
TEST_F(GameTest, EachStartUpFreesTheMachineTheOneBeforeItDropped) {
  GameObject& root = StartGame();
  Game& game = *Game::Instance();
  bool firstDestroyed = false;
  bool secondDestroyed = false;
  game.States->AddState<CountingState>(static_cast<int>(EState::Leaderboards), &firstDestroyed);
  root.SetActive(false);
  root.SetActive(true);
  game.States->AddState<CountingState>(static_cast<int>(EState::Leaderboards), &secondDestroyed);
  EXPECT_FALSE(firstDestroyed);  // dropped last: kept
  root.SetActive(false);
  root.SetActive(true);
  EXPECT_TRUE(firstDestroyed);
  EXPECT_FALSE(secondDestroyed);
  // The first of these three restarts is enough to free the second machine. The others repeat the
  // cycle before the state is checked once more.
  for (int i = 0; i < 3; ++i) {
    root.SetActive(false);
    root.SetActive(true);
  }
  EXPECT_TRUE(secondDestroyed);
  EXPECT_EQ(game.States->CurrentStateId(), static_cast<int>(EState::SplashScreen));
}

// Logs a world object's activation changes with the root's current world id.
class WorldRecorder final : public Component {
 public:
  KOLVA_COMPONENT(WorldRecorder, Component)
  explicit WorldRecorder(std::vector<std::string>& log) : m_Log(log) {}
  void OnEnable() override { Note("on"); }
  void OnDisable() override { Note("off"); }

 private:
  // Writes one line per change, such as "w1 off current World1Object", so the log holds both the
  // order of the changes and the world id in force at each.
  void Note(const char* what) {
    if (Game::Instance() == nullptr) {
      return;  // the scene is being torn down
    }
    m_Log.push_back(GetGameObject().GetName() + " " + what + " current " +
                    ToString(Game::Instance()->CurrentWorldPrefab));
  }
  // Refers to a local of the test, so the recorders have to be destroyed while that vector still
  // exists.
  std::vector<std::string>& m_Log;
};

TEST_F(GameTest, SwapWorldDeactivatesTheOldWorldThenSwitchesTheIdThenMakesAndActivatesTheNewOne) {
  StartGame();
  std::vector<std::string> log;
  PrefabDatabase& prefabs = Game::Prefabs();
  prefabs.SetEntries({{"", EPrefab::World1Object, "w1"}, {"", EPrefab::World2Object, "w2"}});
  prefabs.Init();
  prefabs.SetInstantiator([this, &log](const std::string& name, GameObject* parent) {
    GameObject& object = GetScene().CreateObject(name, parent);
    object.AddComponent<WorldRecorder>(log);
    return &object;
  });
  GameObject* w1 = prefabs.TryGetInstance(EPrefab::World1Object);
  Game& game = *Game::Instance();
  // Drops whatever the making of w1 logged, so the comparison below sees the swap alone.
  log.clear();
  game.SwapWorld(EPrefab::World2Object);
  GameObject* w2 = prefabs.GetInstance(EPrefab::World2Object);
  ASSERT_NE(w2, nullptr);
  EXPECT_EQ(w2->GetParent(), nullptr);
  EXPECT_FALSE(w1->IsActiveSelf());
  EXPECT_TRUE(w2->IsActiveSelf());
  EXPECT_EQ(game.CurrentWorldPrefab, EPrefab::World2Object);
  // The first line still names World1Object, so the old world went off before the id changed. The
  // second names World2Object, so the new one came on after it.
  EXPECT_EQ(log, (std::vector<std::string>{"w1 off current World1Object", "w2 on current World2Object"}));

  log.clear();
  game.SwapWorld(EPrefab::World2Object);  // the same world: off and on again
  EXPECT_EQ(prefabs.GetInstance(EPrefab::World2Object), w2);
  EXPECT_TRUE(w2->IsActiveSelf());
  EXPECT_EQ(log, (std::vector<std::string>{"w2 off current World2Object", "w2 on current World2Object"}));

  log.clear();
  game.SwapWorld(EPrefab::World1Object);  // back to a live, inactive world: no new instance
  EXPECT_EQ(prefabs.GetInstance(EPrefab::World1Object), w1);
  EXPECT_EQ(log, (std::vector<std::string>{"w2 off current World2Object", "w1 on current World1Object"}));
  ResetEngine();  // while the log still lives
}

// Stands in for the steed.
class StandInRunner final : public ARunner {
 public:
  KOLVA_COMPONENT(StandInRunner, ARunner)
  bool IsDead() const override { return false; }
  void CreditPoints(int) override {}
};

TEST_F(GameTest, TheRunnerIsLookedUpAtEveryCallSoItFollowsTheLiveInstance) {
  StartGame();
  PrefabDatabase& prefabs = Game::Prefabs();
  prefabs.SetEntries({{"", EPrefab::PlayerObject, "steed"}, {"", EPrefab::World1Object, "w1"}});
  prefabs.Init();
  prefabs.SetInstantiator([this](const std::string& name, GameObject* parent) {
    GameObject& object = GetScene().CreateObject(name, parent);
    // Only the steed gets a runner component. The lookups below can then succeed through that
    // object alone.
    if (name == "steed") {
      object.AddComponent<StandInRunner>();
    }
    return &object;
  });
  // The entry is registered but nothing has been made yet. Asking for the runner yields null and
  // does not create an instance.
  EXPECT_EQ(Game::Runner(), nullptr);
  EXPECT_EQ(Game::World(), nullptr);  // the current world has no live instance

  GameObject* steed = prefabs.TryGetInstance(EPrefab::PlayerObject);
  EXPECT_EQ(Game::Runner(), steed->GetComponent<ARunner>());
  EXPECT_EQ(Game::World(), nullptr);  // a live instance without a World component

  prefabs.DestroyInstance(EPrefab::PlayerObject);
  // A step passes between the destruction and the next lookup, so the test asks nothing about the
  // moment in between.
  RunSteps(1);
  EXPECT_EQ(Game::Runner(), nullptr);
  // A new steed is found, not the first one remembered.
  GameObject* second = prefabs.TryGetInstance(EPrefab::PlayerObject);
  EXPECT_EQ(Game::Runner(), second->GetComponent<ARunner>());
}

TEST_F(GameTest, ResetGameGoesToTheTitleScreen) {
  StartGame();
  // No step is run after the call: without a UI template the transition has already happened when
  // ResetGame returns.
  Game::Instance()->ResetGame();
  EXPECT_EQ(Game::Instance()->States->CurrentStateId(), static_cast<int>(EState::TitleScreen));
}

TEST_F(GameTest, ResetGameFadesToBlackBeforeEnteringTheTitleScreen) {
  StartGame("pl_PL.UTF-8", &UiTemplates());
  UI& ui = Game::UI();
  EXPECT_EQ(ui.GetGameObject().GetParent(), &Game::Instance()->GetGameObject());
  Game::Instance()->ResetGame();
  // Seconds become steps at 60 a second, so a fade of 0.5 s would be 30 steps. Rounding is used
  // because a product just under a whole number would lose a step if truncated.
  const int fadeSteps = static_cast<int>(std::lround(ui.GetFadeOutDuration() * 60.0f));
  // One step short of the full fade the old state must still be current, and the single step after
  // that must bring the change. Together they pin the transition to one exact step.
  RunSteps(fadeSteps - 1);
  EXPECT_EQ(Game::Instance()->States->CurrentStateId(), static_cast<int>(EState::SplashScreen));
  RunSteps(1);
  EXPECT_EQ(Game::Instance()->States->CurrentStateId(), static_cast<int>(EState::TitleScreen));
  // At the moment of the change the image is fully opaque and active, so the switch of states
  // happens behind black.
  EXPECT_EQ(ui.GetFadeOutImage()->GetColor(), (Color{0, 0, 0, 1}));
  EXPECT_TRUE(ui.GetFadeOutImage()->GetGameObject().IsActiveInHierarchy());
}

TEST_F(GameTest, TruncatedStoreIsMovedAsideAndTheGameStartsFromDefaults) {
  {
    // The surrounding block closes the stream, which flushes the text to disk before the game
    // opens the file.
    std::ofstream out(prefs.Path() + "/" + PreferenceStore::FILE_NAME);
    // The text breaks off inside the second value. The language before it is complete, yet it is
    // not salvaged: the game below takes "Polski" from the locale, and the volume is the default 9
    // instead of 3.
    out << "{\"language\": \"Deutsch\", \"soundVol\": \"3";
  }
  StartGame("pl_PL");
  EXPECT_EQ(Game::Settings().LoadSetting("language"), "Polski");
  EXPECT_EQ(Game::Settings().LoadIntSetting("soundVol"), 9);  // the default
  int aside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(prefs.Path())) {
    aside += entry.path().filename().string().find(".corrupt") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(aside, 1);
}

}  // namespace
}  // namespace kolva
