#include "game/GameRootBuilder.hpp"

#include <memory>

#include "core/Game.hpp"
#include "core/GlobalTimer.hpp"
#include "core/PrefabDatabase.hpp"
#include "platform/analytics/LocalAnalytics.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/io/Log.hpp"
#include "platform/io/PreferenceStore.hpp"
#include "platform/io/TextResources.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"
#include "services/PlatformManager.hpp"
#include "services/SettingsManager.hpp"
#include "services/Telemetry.hpp"
#include "services/audio/AudioDatabaseLoader.hpp"
#include "services/audio/AudioManager.hpp"
#include "ui/UI.hpp"

namespace kolva {

GameObject& GameRootBuilder::Build(Scene& scene, GameRootData data, const Paths& paths, Game::StateFactory makeState,
                                   const TemplateLibrary* templates) {
  GameObject& root = scene.CreateObject("Game");
  // Every component is in place and wired before any of them is enabled;
  // the Game comes last, so its start-up finds the managers ready.
  Scene::ConstructionScope scope(scene);
  auto& platform = root.AddComponent<PlatformManager>(std::make_unique<PreferenceStore>(paths.PrefsDir));
  platform.SaveSettingsAtEndOfStep();
  auto& settings = root.AddComponent<SettingsManager>(Handle<PlatformManager>(platform), std::move(data.Defaults));
  auto& telemetry = root.AddComponent<Telemetry>(std::make_unique<LocalAnalytics>(paths.StateDir),
                                                 Handle<SettingsManager>(settings), std::move(data.Telemetry));
  // The sound and music tables put their sources on child objects of the root.
  DataReport audioReport;
  AudioDatabaseLoader::Tables tables = AudioDatabaseLoader::Load(root, paths.DataDir, paths.AudioDir, audioReport);
  if (audioReport.HasErrors()) {
    // The loader has left the broken entries out; those ids stay silent.
    audioReport.LogErrors();
  }
  auto& audio = root.AddComponent<AudioManager>(std::move(tables.Sounds), std::move(tables.Music));
  audio.SetClipDir(paths.AudioDir);
  auto& timer = root.AddComponent<GlobalTimer>();
  auto& prefabs = root.AddComponent<PrefabDatabase>();
  prefabs.SetEntries(std::move(data.Prefabs));
  if (templates != nullptr) {
    prefabs.SetTemplateLibrary(*templates);
  }
  // The UI root sits on the main canvas, built from its template as a child
  // of the root; without templates it is a bare component (nothing to show).
  UI* ui = nullptr;
  if (templates != nullptr) {
    if (GameObject* canvas = templates->Instantiate(UI_TEMPLATE, scene, &root)) {
      ui = canvas->GetComponent<UI>();
    }
  }
  if (ui == nullptr) {
    ui = &root.AddComponent<UI>();
  }
  ui->SetPanels(std::move(data.UI.Panels));
  ui->SetBorderSettings(std::move(data.UI.BorderSettings));
  ui->SetSettings(Handle<SettingsManager>(settings));
  if (templates != nullptr) {
    ui->SetTemplateLibrary(*templates);
  }

  Game::Setup setup;
  setup.Platform = Handle<PlatformManager>(platform);
  setup.Settings = Handle<SettingsManager>(settings);
  setup.Telemetry = Handle<Telemetry>(telemetry);
  setup.GlobalTimer = Handle<GlobalTimer>(timer);
  setup.Prefabs = Handle<PrefabDatabase>(prefabs);
  setup.Audio = Handle<AudioManager>(audio);
  setup.UI = Handle<UI>(ui);
  setup.GameData = std::move(data.Data);
  setup.LevelCycle = std::move(data.LevelCycle);
  setup.TargetHorizontalViewingVolume = data.TargetHorizontalViewingVolume;
  setup.MakeState = std::move(makeState);
  setup.TextLoader = [resources = TextResources(paths.DataDir)](std::string_view name) { return resources.Load(name); };
  root.AddComponent<Game>(std::move(setup));
  return root;
}

}  // namespace kolva
