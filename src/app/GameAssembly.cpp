/*
 * Turns the data folder into a running game, or only checks it. AssembleGame loads templates and
 * records first and stops on any problem there, then runs the cross-file checks, whose findings
 * are only logged, and after that hands the records to GameRootBuilder with the factory for the
 * top-level states. CheckGameData goes through the same LoadRecords without an engine and judges
 * the result by the errors logged. StartWatching needs the game built already, since it reaches
 * the gameplay state through Game::Instance.
 */
#include "app/GameAssembly.hpp"

#include <filesystem>

#include "app/BuildVersion.hpp"
#include "app/EngineSetup.hpp"
#include "app/GameContent.hpp"
#include "app/GameDataCheck.hpp"
#include "app/GameFolders.hpp"
#include "core/FiniteStateMachine.hpp"
#include "core/Game.hpp"
#include "devtools/DeveloperTools.hpp"
#include "flow/GameplayState.hpp"
#include "flow/LeaderboardsState.hpp"
#include "flow/SplashScreenState.hpp"
#include "flow/TitleScreenState.hpp"
#include "game/GameRootBuilder.hpp"
#include "game/GameRootData.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/io/TextResources.hpp"
#include "platform/physics/PhysicsSettings.hpp"
#include "platform/render/RenderSystem.hpp"

namespace kolva {

namespace {

/// The templates, then the records the root is built from (their tables may
/// name templates). Both ways in read them through here.
bool LoadRecords(const std::string& dataDir, GameContent& content, GameRootData& data, DataReport& report) {
  const bool contentOk = content.Load(dataDir, report);
  const bool recordsOk = GameRootData::Load(dataDir, data, report, &content.GetLibrary());
  // CheckTemplates stands first in the && chain so that it runs even after a failed load, and one
  // report holds the problems of all three steps.
  return data.UI.CheckTemplates(content.GetLibrary(), report) && recordsOk && contentOk;
}

}  // namespace

std::unique_ptr<AState> MakeTopLevelState(EState id) {
  const int stateId = static_cast<int>(id);
  switch (id) {
    case EState::SplashScreen:
      return std::make_unique<SplashScreenState>(stateId);
    case EState::TitleScreen:
      return std::make_unique<TitleScreenState>(stateId);
    case EState::Gameplay: {
      auto gameplay = std::make_unique<GameplayState>(stateId);
      gameplay->SetBuildVersion(BuildVersion());
      return gameplay;
    }
    case EState::Leaderboards:
      return std::make_unique<LeaderboardsState>(stateId);
  }
  return nullptr;
}

bool AssembleGame(Engine& engine, const AppOptions& options, const std::string& dataDir) {
  Log::Info("[GAME] Assembling the game root from {0}", dataDir);
  // The engine takes ownership of the content, so the library handed to the root builder and the
  // developer tools lasts beyond this function.
  GameContent& content = engine.AddSystem(std::make_unique<GameContent>(), StepPhase::None);
  GameRootData data;
  DataReport report;
  if (!LoadRecords(dataDir, content, data, report)) {
    report.LogErrors();
    Log::Error("The game data in {0} has {1} problem(s); the game cannot start", dataDir, report.GetErrorCount());
    return false;
  }
  GameRootBuilder::Paths paths;
  paths.DataDir = dataDir;
  paths.PrefsDir = GameFolders::PrefsFor(options);
  paths.StateDir = GameFolders::StateFor(options);
  paths.AudioDir = GameFolders::AudioFor(dataDir);
  {
    GameDataCheck::Context check;
    check.DataDir = dataDir;
    check.AudioDir = paths.AudioDir;
    check.VideoDir = GameFolders::VideoFor(dataDir);
    check.Root = &data;
    check.Templates = &content.GetLibrary();
    check.Render = engine.FindSystem<RenderSystem>();
    DataReport found;
    check.Report = &found;
    GameDataCheck::Run(check, true);
    found.LogErrors();  // the game goes on without what is missing
  }
  // The level preview (--world) shows a world on its own, without the game's screens.
  const Game::StateFactory makeState =
      options.world > 0 ? Game::StateFactory([](EState) { return std::unique_ptr<AState>(); }) : MakeTopLevelState;
  // The records are moved into the root here, so the checks above, which point at data, have to be
  // finished.
  GameRootBuilder::Build(engine.GetScene(), std::move(data), paths, makeState, &content.GetLibrary());
  if (IsDeveloperRun(options)) {
    // What the build wrote about itself wins over a copy in the data folder.
    auto loadText = [dataDir](std::string_view name) {
      const std::string generatedDir = GameFolders::GeneratedFor(dataDir);
      std::error_code ec;
      const bool generated = std::filesystem::is_regular_file(generatedDir + "/text/" + std::string(name) + ".txt", ec);
      return TextResources(generated ? generatedDir : dataDir).Load(name);
    };
    DeveloperTools::Install(engine.GetScene(), content.GetLibrary(), loadText);
  }
  return true;
}

void StartWatching(const RunRecording& run) {
  Game* game = Game::Instance();
  // Without a game, or when the state under this id is not a GameplayState, the call does nothing.
  auto* gameplay = game != nullptr ? dynamic_cast<GameplayState*>(game->States->GetState(EState::Gameplay)) : nullptr;
  if (gameplay == nullptr) {
    return;
  }
  if (run.version != BuildVersion()) {
    Log::Info("The run to watch was played by Kolva {0}, this is {1}: it may come out otherwise", run.version,
              BuildVersion());
  }
  // The recording is set before the transition, so that it is in place when the gameplay state is
  // entered.
  gameplay->Runs().WatchNext(run);
  game->States->TransitionTo(EState::Gameplay);
}

bool IsDeveloperRun(const AppOptions& options) {
#ifdef KOLVA_DEVELOPER_BUILD
  (void)options;
  return true;
#else
  return options.developer;
#endif
}

bool CheckGameData(const std::string& dataDir, const std::string& audioDir) {
  // Problems are counted through the log's error counter: 5 before and 8 after means 3 problems.
  // This also catches errors a loader logs itself, and it is why every report has to be logged
  // before the counter is read again at the end.
  const std::uint64_t errorsBefore = Log::GetErrorCount();
  // What the program loads before it assembles the game, with its loaders:
  // the sprites and animator controllers, the physics settings.
  RenderSystem render;
  render.LoadData(dataDir);
  {
    DataReport physics;
    PhysicsSettings::Load(dataDir + "/physics.json", physics);
    physics.LogErrors();
  }
  GameContent content;
  GameRootData data;
  DataReport report;
  // The result is not used: the cross-file checks run on whatever was loaded, and load errors
  // count through the log.
  LoadRecords(dataDir, content, data, report);
  report.LogErrors();

  GameDataCheck::Context check;
  check.DataDir = dataDir;
  check.AudioDir = audioDir.empty() ? GameFolders::AudioFor(dataDir) : audioDir;
  check.VideoDir = GameFolders::VideoFor(dataDir);
  check.Root = &data;
  check.Templates = &content.GetLibrary();
  check.Render = &render;
  DataReport found;
  check.Report = &found;
  GameDataCheck::Run(check, false);
  found.LogErrors();

  const std::uint64_t problems = Log::GetErrorCount() - errorsBefore;
  Log::Info("Data check of {0}: {1}", dataDir,
            problems == 0 ? std::string("all good") : std::to_string(problems) + " problem(s)");
  return problems == 0;
}

}  // namespace kolva
