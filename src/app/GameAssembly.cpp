#include "app/GameAssembly.hpp"

#include "core/GameRootBuilder.hpp"
#include "core/GameRootData.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/io/PreferenceStore.hpp"
#include "platform/io/UserPaths.hpp"
#include "services/audio/AudioDatabaseLoader.hpp"

namespace kolva {

bool AssembleGame(Engine& engine, const AppOptions& options, const std::string& dataDir) {
  Log::Info("[GAME] Assembling the game root from {0}", dataDir);
  GameRootData data;
  DataReport report;
  if (!GameRootData::Load(dataDir, data, report)) {
    report.LogErrors();
    Log::Error("The game data in {0} has {1} problem(s); the game cannot start", dataDir, report.GetErrorCount());
    return false;
  }
  GameRootBuilder::Paths paths;
  paths.DataDir = dataDir;
  paths.PrefsDir = options.prefsDir.empty() ? PreferenceStore::DefaultDirectory() : options.prefsDir;
  paths.StateDir = UserPaths::StateDir();
  paths.AudioDir = AudioDatabaseLoader::DefaultAudioDir();
  // Template instances for the PrefabDatabase come from the template library
  // once the program installs one (PrefabDatabase::SetInstantiator); the
  // shipped table names no templates until then.
  GameRootBuilder::Build(engine.GetScene(), std::move(data), paths);
  return true;
}

bool CheckGameData(const std::string& dataDir) {
  GameRootData data;
  DataReport report;
  const bool ok = GameRootData::Load(dataDir, data, report);
  report.LogErrors();
  return ok;
}

}  // namespace kolva
