#include "app/GameAssembly.hpp"

#include "app/GameContent.hpp"
#include "core/GameRootBuilder.hpp"
#include "core/GameRootData.hpp"
#include "core/PrefabDatabase.hpp"
#include "flow/GameplayState.hpp"
#include "flow/LeaderboardsState.hpp"
#include "flow/SplashScreenState.hpp"
#include "flow/TitleScreenState.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/io/PreferenceStore.hpp"
#include "platform/io/TextResources.hpp"
#include "platform/io/UserPaths.hpp"
#include "platform/physics/PhysicsSettings.hpp"
#include "platform/render/RenderSystem.hpp"
#include "services/Localization.hpp"
#include "services/audio/AudioDatabaseLoader.hpp"

namespace kolva {

std::unique_ptr<AState> MakeTopLevelState(EState id) {
  const int stateId = static_cast<int>(id);
  switch (id) {
    case EState::SplashScreen:
      return std::make_unique<SplashScreenState>(stateId);
    case EState::TitleScreen:
      return std::make_unique<TitleScreenState>(stateId);
    case EState::Gameplay:
      return std::make_unique<GameplayState>(stateId);
    case EState::Leaderboards:
      return std::make_unique<LeaderboardsState>(stateId);
  }
  return nullptr;
}

bool AssembleGame(Engine& engine, const AppOptions& options, const std::string& dataDir) {
  Log::Info("[GAME] Assembling the game root from {0}", dataDir);
  GameContent& content = engine.AddSystem(std::make_unique<GameContent>(), StepPhase::None);
  GameRootData data;
  DataReport report;
  const bool contentOk = content.Load(dataDir, report);
  if (!GameRootData::Load(dataDir, data, report) || !contentOk) {
    report.LogErrors();
    Log::Error("The game data in {0} has {1} problem(s); the game cannot start", dataDir, report.GetErrorCount());
    return false;
  }
  GameRootBuilder::Paths paths;
  paths.DataDir = dataDir;
  paths.PrefsDir = options.prefsDir.empty() ? PreferenceStore::DefaultDirectory() : options.prefsDir;
  paths.StateDir = UserPaths::StateDir();
  paths.AudioDir = AudioDatabaseLoader::DefaultAudioDir();
  GameRootBuilder::Build(engine.GetScene(), std::move(data), paths, MakeTopLevelState, &content.GetLibrary());
  return true;
}

bool CheckGameData(const std::string& dataDir) {
  GameRootData data;
  DataReport report;
  bool ok = GameRootData::Load(dataDir, data, report);
  // Every template, and every template the prefab table names.
  GameContent content;
  ok = content.Load(dataDir, report) && ok;
  PrefabDatabase table;
  table.SetEntries(data.Prefabs);
  table.Init();
  ok = table.CheckTemplates(content.GetLibrary(), "prefabs.json", report) && ok;
  ok = data.UI.CheckTemplates(content.GetLibrary(), report) && ok;
  // Sprites, animator controllers and the physics settings.
  ok = RenderSystem::CheckData(dataDir, report) && ok;
  const std::size_t errorsBefore = report.GetErrorCount();
  PhysicsSettings::Load(dataDir + "/physics.json", report);
  ok = report.GetErrorCount() == errorsBefore && ok;
  report.LogErrors();
  // The dictionary reports its own problems; every language it offers must
  // have the texts the code asks for.
  const TextResources resources(dataDir);
  Localization l10n([&resources](std::string_view name) { return resources.Load(name); }, "English");
  ok = ok && l10n.GetLoadErrorCount() == 0;
  for (const std::string& language : l10n.AvailableLanguages()) {
    for (const std::string& key : Localization::CodeKeys()) {
      if (l10n.GetText(language, key).starts_with("[MISSINGKEY]")) {
        Log::Error("[L10N] text/{0}.txt: language {1} has no text for {2}", Localization::RESOURCE_NAME, language, key);
        ok = false;
      }
    }
  }
  return ok;
}

}  // namespace kolva
