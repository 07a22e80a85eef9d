#include "core/Game.hpp"

#include <cassert>

#include "core/GlobalTimer.hpp"
#include "core/PrefabDatabase.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "services/Localization.hpp"
#include "services/PlatformManager.hpp"
#include "services/SettingsManager.hpp"
#include "services/Telemetry.hpp"
#include "services/audio/AudioManager.hpp"
#include "ui/UI.hpp"
#include "world/GameData.hpp"
#include "world/World.hpp"

namespace kolva {

Game::Game(Setup setup)
    : m_Platform(std::move(setup.Platform)),
      m_Settings(std::move(setup.Settings)),
      m_UI(std::move(setup.UI)),
      m_Prefabs(std::move(setup.Prefabs)),
      m_Telemetry(std::move(setup.Telemetry)),
      m_gameData(std::move(setup.GameData)),
      m_LevelCycle(std::move(setup.LevelCycle)),
      m_globalTimer(std::move(setup.GlobalTimer)),
      m_Audio(std::move(setup.Audio)),
      m_TargetHorizontalViewingVolume(setup.TargetHorizontalViewingVolume),
      m_TextLoader(std::move(setup.TextLoader)),
      m_MakeState(std::move(setup.MakeState)) {}

Game::~Game() {
  if (s_Instance == this) {
    s_Instance = nullptr;
  }
}

void Game::OnEnable() {
  s_Instance = this;
  m_Clock = &GetEngine().GetClock();
  InitGame();
}

void Game::OnDestroy() {
  if (s_Instance == this) {
    s_Instance = nullptr;
  }
}

void Game::InitGame() {
  GetEngine().GetClock().SetTargetFrameRate(60);
  // A start-up never begins paused, whatever the last run left behind.
  SetIsPaused(false);
  // The platform services come first: the settings ask them for the device
  // language and keep their values in the platform's store. Everything after
  // the settings may read a setting: the dictionary reads "language", the
  // audio "musicVol" and "soundVol".
  Platform().Init();
  Settings().Init();
  Telemetry().Init();
  m_Localization = std::make_shared<Localization>(m_TextLoader, Settings());
  Audio().Init(Settings());
  Prefabs().Init();
  // The UI (its panel map, the border from "border") is set up at this
  // point, after the settings it reads and before the states that fade
  // through it; a root without a UI component has none to set up.
  if (kolva::UI* ui = m_UI.Get()) {
    ui->Init();
  }
  assert(m_gameData != nullptr && !m_gameData->Worlds.empty() && "GameData.Worlds must not be empty");
  m_LevelLength = m_gameData->Worlds.front().LevelLength;
  // A second start-up drops the old machine without leaving its state. Its
  // states may still be named by pending fades or subscriptions, so the
  // machine dropped last is kept, unreachable, until the next start-up
  // frees it: re-enabling the root never piles machines up.
  if (States != nullptr) {
    States->OnStateChanged.Unsubscribe<&Game::HandleStateChanged>(this);
    m_DroppedStates = std::move(States);
  }
  States = std::make_unique<FiniteStateMachine>();
  // The states are made in id order, each under its own id.
  for (const EState id : {EState::SplashScreen, EState::TitleScreen, EState::Gameplay, EState::Leaderboards}) {
    std::unique_ptr<AState> state = m_MakeState ? m_MakeState(id) : nullptr;
    if (state != nullptr) {
      assert(state->StateId() == static_cast<int>(id) && "the state factory made a state under another id");
      States->AddState(std::move(state));
    }
  }
  States->OnStateChanged.Subscribe<&Game::HandleStateChanged>(this);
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
  kolva::UI* ui = m_UI.Get();
  if (ui == nullptr) {
    // Without a UI to fade out through, the title screen is switched to at once.
    States->TransitionTo(EState::TitleScreen);
    return;
  }
  // The fade image is a child of this root: the fade, and so the callback,
  // cannot outlive it.
  ui->TargetFadeOut(ui->GetFadeOutImage(), [this]() { States->TransitionTo(EState::TitleScreen); });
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
  TakeLevelLength();
}

void Game::TakeLevelLength() {
  if (const kolva::World* current = World(); current != nullptr && current->levelData != nullptr) {
    m_LevelLength = current->LevelLength();
  }
}

}  // namespace kolva
