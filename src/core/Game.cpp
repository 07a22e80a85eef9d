#include "core/Game.hpp"

#include <cassert>

#include "core/EState.hpp"
#include "core/GlobalTimer.hpp"
#include "core/PrefabDatabase.hpp"
#include "flow/GameplayState.hpp"
#include "flow/LeaderboardsState.hpp"
#include "flow/SplashScreenState.hpp"
#include "flow/TitleScreenState.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "services/PlatformManager.hpp"
#include "services/SettingsManager.hpp"
#include "services/Telemetry.hpp"
#include "services/audio/AudioManager.hpp"
#include "world/GameData.hpp"

namespace kolva {

Game* Game::s_Instance = nullptr;

const char* ToString(EState state) {
  switch (state) {
    case EState::SplashScreen:
      return "SplashScreen";
    case EState::TitleScreen:
      return "TitleScreen";
    case EState::Gameplay:
      return "Gameplay";
    case EState::Leaderboards:
      return "Leaderboards";
  }
  return "Unknown";
}

Game::Game(Setup setup)
    : m_Platform(std::move(setup.Platform)),
      m_Settings(std::move(setup.Settings)),
      m_Prefabs(std::move(setup.Prefabs)),
      m_Telemetry(std::move(setup.Telemetry)),
      m_gameData(std::move(setup.GameData)),
      m_LevelCycle(std::move(setup.LevelCycle)),
      m_globalTimer(std::move(setup.GlobalTimer)),
      m_Audio(std::move(setup.Audio)),
      m_TargetHorizontalViewingVolume(setup.TargetHorizontalViewingVolume),
      m_TextLoader(std::move(setup.TextLoader)) {}

Game::~Game() {
  if (s_Instance == this) {
    s_Instance = nullptr;
  }
}

Game& Game::Root() {
  assert(s_Instance != nullptr && "Game accessors are valid once the root is enabled");
  return *s_Instance;
}

PlatformManager& Game::Platform() {
  return *Root().m_Platform.Get();
}
SettingsManager& Game::Settings() {
  return *Root().m_Settings.Get();
}
PrefabDatabase& Game::Prefabs() {
  return *Root().m_Prefabs.Get();
}
Telemetry& Game::Telemetry() {
  return *Root().m_Telemetry.Get();
}
GameData& Game::GameData() {
  return *Root().m_gameData;
}
const std::vector<EPrefab>& Game::LevelCycle() {
  return Root().m_LevelCycle;
}
float Game::LevelLength() {
  return Root().m_LevelLength;
}
Localization& Game::L10N() {
  return *Root().m_Localization;
}
std::shared_ptr<Localization> Game::L10NShared() {
  return Root().m_Localization;
}
GlobalTimer& Game::GlobalTimer() {
  return *Root().m_globalTimer.Get();
}
AudioManager& Game::Audio() {
  AudioManager* audio = Root().m_Audio.Get();
  assert(audio != nullptr && "the game root has no audio manager");
  return *audio;
}
bool Game::IsPaused() {
  return Root().m_IsPaused;
}

void Game::SetIsPaused(bool paused) {
  Game& root = Root();
  root.GetEngine().GetClock().SetTimeScale(paused ? 0.0f : 1.0f);
  root.m_IsPaused = paused;
}

void Game::OnEnable() {
  s_Instance = this;
  InitGame();
}

void Game::OnDestroy() {
  if (s_Instance == this) {
    s_Instance = nullptr;
  }
}

void Game::InitGame() {
  // 1-2: frame rate and a running clock.
  GetEngine().GetClock().SetTargetFrameRate(60);
  SetIsPaused(false);
  // 3-6: platform, settings (before anything reads a setting), analytics,
  // then the dictionary, which reads "language".
  Platform().Init();
  Settings().Init();
  Telemetry().Init();
  m_Localization = std::make_shared<Localization>(m_TextLoader, Settings());
  // 7: sounds and music, at the stored "musicVol" then "soundVol".
  Audio().Init();
  // 8: the template registry.
  Prefabs().Init();
  // 9: the UI's Init() goes here (panel map, border from "border").
  // 10: the first level's length.
  assert(m_gameData != nullptr && !m_gameData->Worlds.empty() && "GameData.Worlds must not be empty");
  m_LevelLength = m_gameData->Worlds.front().LevelLength;
  // 11: the top-level machine; the old one (a second start-up) is dropped
  // without leaving its state. Its states may still be named by pending
  // fades or subscriptions, so it is kept, unreachable, rather than freed.
  if (States != nullptr) {
    States->OnStateChanged.Unsubscribe<&Game::HandleStateChanged>(this);
    m_DroppedStates.push_back(std::move(States));
  }
  States = std::make_unique<FiniteStateMachine>();
  States->AddState<SplashScreenState>(static_cast<int>(EState::SplashScreen));
  States->AddState<TitleScreenState>(static_cast<int>(EState::TitleScreen));
  States->AddState<GameplayState>(static_cast<int>(EState::Gameplay));
  States->AddState<LeaderboardsState>(static_cast<int>(EState::Leaderboards));
  States->OnStateChanged.Subscribe<&Game::HandleStateChanged>(this);
  // 12: the splash screen.
  States->TransitionTo(EState::SplashScreen);
}

void Game::HandleStateChanged() {
  const int id = States->CurrentStateId();
  Log::Info("[GAME] Entered state {0}", id == AState::INVALID ? "none" : ToString(static_cast<EState>(id)));
}

void Game::Update() {
  if (States != nullptr) {
    States->Update();
  }
  Platform().PlatformUpdate();
}

void Game::ResetGame() {
  // The UI's fade to black comes first once the UI exists
  // (UI.TargetFadeOut(m_FadeOutImage, ...)); until then the switch is at once.
  States->TransitionTo(EState::TitleScreen);
}

void Game::SwapWorld(EPrefab worldId) {
  PrefabDatabase& prefabs = Prefabs();
  if (GameObject* old = prefabs.GetInstance(CurrentWorldPrefab)) {
    old->SetActive(false);
  }
  CurrentWorldPrefab = worldId;
  GameObject* world = prefabs.GetInstance(worldId);
  if (world == nullptr) {
    world = prefabs.InstantiatePrefab(worldId, nullptr);
  }
  if (world != nullptr) {
    world->SetActive(true);
  }
  // The new world's LevelLength becomes m_LevelLength here once worlds exist.
}

}  // namespace kolva
