#include "flow/GameplayState.hpp"

#include "core/EGameState.hpp"
#include "core/Game.hpp"
#include "core/PrefabDatabase.hpp"
#include "daynight/SunMoonController.hpp"
#include "flow/CheatHooks.hpp"
#include "flow/GameOverSubState.hpp"
#include "flow/GameTransitionSubState.hpp"
#include "flow/GameloopSubState.hpp"
#include "flow/WorldRasters.hpp"
#include "hud/FirstRunTips.hpp"
#include "hud/UIGameplayPanel.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "player/Player.hpp"
#include "services/Localization.hpp"
#include "services/SettingsManager.hpp"
#include "services/audio/AudioManager.hpp"
#include "ui/UI.hpp"
#include "world/GameData.hpp"
#include "world/World.hpp"

namespace kolva {

namespace {

// The world of level 1: the first of the level cycle.
EPrefab FirstWorld() {
  const std::vector<EPrefab>& cycle = Game::LevelCycle();
  return cycle.empty() ? WORLD_PREFABS.front() : cycle.front();
}

}  // namespace

// Each sub-state gets a pointer back to this state, through which it reads and writes level and
// loop and asks for transitions. No transition is made here, so the machine has no current
// sub-state until the first fade-in has ended.
GameplayState::GameplayState(int stateId) : AState(stateId), m_SubStates(std::make_unique<FiniteStateMachine>()) {
  m_SubStates->AddState<GameloopSubState>(static_cast<int>(EGameState::GameLoop), this);
  m_SubStates->AddState<GameTransitionSubState>(static_cast<int>(EGameState::GameTransition), this);
  m_SubStates->AddState<GameOverSubState>(static_cast<int>(EGameState::GameOver), this);
}

// The journal outlives the state, so it must not keep a pointer to a destroyed snapshot source.
// After a normal leave it has already been detached, and nothing is left to do.
GameplayState::~GameplayState() {
  if (m_Journal != nullptr && m_IsCurrent) {
    m_Journal->SetSnapshotSource(nullptr);
  }
}

void GameplayState::HandleEnter(AState* /*prevState*/) {
  ++m_Visit;
  m_Points = 0;
  m_Loop = 1;
  m_Level = 1;
  Game& game = *Game::Instance();
  Engine& engine = game.GetEngine();
  m_RunStartTime = engine.GetClock().GetTime();
  Game::GameData().SetDataForLevel(m_Level, m_Loop);
  PrefabDatabase& prefabs = Game::Prefabs();
  // The steed is made at the first run and reused afterwards; so are the
  // worlds, of which only the first is shown now.
  GameObject* steedObject = prefabs.TryGetInstance(EPrefab::PlayerObject);
  if (steedObject != nullptr) {
    steedObject->SetActive(true);
  }
  for (const EPrefab world : Game::LevelCycle()) {
    if (prefabs.GetInstance(world) != nullptr) {
      continue;
    }
    // Made with everything it will use, so no level change makes objects.
    GameObject* made = prefabs.TryGetInstance(world);
    if (World* component = made != nullptr ? made->GetComponent<World>() : nullptr) {
      component->WarmUp();
    }
  }
  GameObject* dayNight = prefabs.TryGetInstance(EPrefab::DayNightObjects);
  m_SunMoonController =
      Handle<SunMoonController>(dayNight != nullptr ? dayNight->GetComponent<SunMoonController>() : nullptr);
  // Set directly, without a swap. The world reads the difficulty record set
  // above when it is shown, and the level's length (and so its sun cycle)
  // comes from that record, whatever world an earlier run reached.
  game.CurrentWorldPrefab = FirstWorld();
  WorldRasters::Hold(WorldRasters::IN_PLAY, game.CurrentWorldPrefab);
  WorldRasters::Hold(WorldRasters::STEED, EPrefab::PlayerObject);
  WorldRasters::Release(WorldRasters::NEXT);
  WorldRasters::Release(WorldRasters::TITLE);  // a retry from the results
  WorldRasters::Release(WorldRasters::RESULTS);
  m_Runs.Begin(engine, steedObject, m_BuildVersion);
  if (GameObject* world = prefabs.GetInstance(game.CurrentWorldPrefab)) {
    world->SetActive(true);
  }
  game.TakeLevelLength();
  UI& ui = Game::UI();
  m_GameplayPanel =
      Handle<UIGameplayPanel>(dynamic_cast<UIGameplayPanel*>(ui.InstantiatePanel(EUIPanel::GameplayScreen, true)));
  if (UIGameplayPanel* hud = m_GameplayPanel.Get()) {
    hud->SetPoints(Game::L10N().GetText("game_score"));
    hud->SetLevel(m_Loop, m_Level);
    // A run watched again is shown as it was played, without the tips of
    // today's player (it waits for no jump: the presses are the recording's).
    if (auto* tips = hud->GetGameObject().GetComponent<FirstRunTips>(); tips != nullptr && m_Runs.IsWatching()) {
      tips->SetEnabled(false);
    }
  }
  if (Player* steed = steedObject != nullptr ? steedObject->GetComponent<Player>() : nullptr) {
    Subscribe(*steed);
  }
  // Hidden while the screen fades in.
  if (steedObject != nullptr) {
    steedObject->SetActive(false);
  }
  if (World* world = Game::World()) {
    world->IsMoving = false;
  }
  ui.TargetFadeIn(ui.GetFadeOutImage(), [this, asked = m_Visit]() {
    if (asked == m_Visit) {
      HandleFadedIn();
    }
  });
  CheatHooks::CallRefreshAll();
  m_Journal = engine.FindSystem<RunJournal>();
  if (m_Journal != nullptr) {
    m_Journal->SetSnapshotSource(this);
  }
  m_IsCurrent = true;
}

// Runs once the screen is clear. The game loop comes last because its entry at once places the
// steed at the left edge and starts the run-in, for which the steed should already be shown.
// Without a world there is neither music nor a day-night cycle, but the loop is still entered.
void GameplayState::HandleFadedIn() {
  World* world = Game::World();
  if (world != nullptr) {
    Game::Audio().PlayMusic(world->Soundtrack());
  }
  if (GameObject* steed = Game::Prefabs().GetInstance(EPrefab::PlayerObject)) {
    steed->SetActive(true);
  }
  if (SunMoonController* sun = m_SunMoonController.Get();
      sun != nullptr && world != nullptr && world->IsSunMoonEnabled()) {
    // The cycle is given the level's length, so it is timed to the level about to be played.
    sun->StartSequence(Game::LevelLength());
  }
  m_SubStates->TransitionTo(EGameState::GameLoop);
}

// Dropping the old subscriptions first keeps a repeated call from registering the handlers twice,
// which would count each score change double. The steed is remembered so that Unsubscribe()
// reaches the same object.
void GameplayState::Subscribe(Player& steed) {
  Unsubscribe();
  steed.OnScoreChange.Subscribe<&GameplayState::HandleScoreChange>(this);
  steed.OnShowPointPopup.Subscribe<&GameplayState::HandlePopupShow>(this);
  steed.OnCooldownBarFill.Subscribe<&GameplayState::HandleCooldownBarFill>(this);
  m_SubscribedSteed = Handle<Player>(&steed);
}

void GameplayState::Unsubscribe() {
  if (Player* steed = m_SubscribedSteed.Get()) {
    steed->OnScoreChange.Unsubscribe<&GameplayState::HandleScoreChange>(this);
    steed->OnShowPointPopup.Unsubscribe<&GameplayState::HandlePopupShow>(this);
    steed->OnCooldownBarFill.Unsubscribe<&GameplayState::HandleCooldownBarFill>(this);
  }
  m_SubscribedSteed.Reset();
}

void GameplayState::HandleScoreChange(int change) {
  // The total is kept even when there is no HUD to show it. A change of -20 at 120 points gives
  // 100; there is no lower limit here.
  m_Points += change;
  if (UIGameplayPanel* hud = m_GameplayPanel.Get()) {
    hud->SetPoints(m_Points);
  }
}

void GameplayState::HandlePopupShow(int change) {
  if (UIGameplayPanel* hud = m_GameplayPanel.Get()) {
    hud->ShowPopup(change);
  }
}

void GameplayState::HandleCooldownBarFill(float fill) {
  if (UIGameplayPanel* hud = m_GameplayPanel.Get()) {
    hud->SetCooldownBarFill(fill);
  }
}

void GameplayState::HandleLeave(AState* /*nextState*/) {
  ++m_Visit;  // a fade-in still running finds the run over
  m_IsCurrent = false;
  if (m_Journal != nullptr) {
    m_Journal->SetSnapshotSource(nullptr);
  }
  Unsubscribe();
  m_Runs.Leave();
  // A direct call, not a transition: the machine keeps its id, and the next
  // run's first transition leaves this sub-state once more. Before the first
  // fade-in of all has ended there is none to leave.
  if (AState* current = m_SubStates->GetState(m_SubStates->CurrentStateId())) {
    current->HandleLeave(nullptr);
  }
  if (SunMoonController* sun = m_SunMoonController.Get()) {
    sun->Reset();
  }
  PrefabDatabase& prefabs = Game::Prefabs();
  if (GameObject* steed = prefabs.GetInstance(EPrefab::PlayerObject)) {
    steed->SetActive(false);
  }
  // The first world only: whoever ended the run has hidden the current world.
  if (GameObject* world = prefabs.GetInstance(FirstWorld())) {
    world->SetActive(false);
  }
  Game::UI().DestroyPanel(EUIPanel::GameplayScreen);
  m_GameplayPanel.Reset();
  WorldRasters::Release(WorldRasters::IN_PLAY);
  WorldRasters::Release(WorldRasters::NEXT);
  WorldRasters::Release(WorldRasters::STEED);
}

void GameplayState::HandleUpdate() {
  // The run's step is counted before the late step, where the steed's
  // presses go through the recorder.
  m_Runs.Step(Game::Instance()->GetEngine().GetClock().GetDeltaTime(), Game::Player());
  m_SubStates->Update();
}

UIGameplayPanel* GameplayState::GameplayPanel() const {
  return m_GameplayPanel.Get();
}

SunMoonController* GameplayState::GetSunMoonController() const {
  return m_SunMoonController.Get();
}

// Levels count from 1 and the cycle from 0, so level 1 reads entry 0. The range check matters
// beyond bad input: ForceLevelChange(1) sets the level to 0 until the transition advances it, and
// the answer is then nullptr rather than a read before the first entry.
World* GameplayState::CurrentWorld() const {
  const std::vector<EPrefab>& cycle = Game::LevelCycle();
  if (m_Level < 1 || m_Level > static_cast<int>(cycle.size())) {
    return nullptr;
  }
  return Game::Prefabs().GetInstanceComponent<World>(cycle[static_cast<std::size_t>(m_Level - 1)]);
}

bool GameplayState::GetRunSnapshot(RunSnapshot& out) const {
  // Outside a run `out` is left untouched, so a caller must check the result before reading it.
  if (!m_IsCurrent || Game::Instance() == nullptr) {
    return false;
  }
  const int sub = m_SubStates->CurrentStateId();
  // Before the first transition there is no sub-state id to convert, so the opening fade-in is
  // reported as the game loop.
  out.SubState = sub == AState::INVALID ? EGameState::GameLoop : static_cast<EGameState>(sub);
  out.Points = m_Points;
  out.Level = m_Level;
  out.Loop = m_Loop;
  const World* world = Game::World();
  out.World = world != nullptr ? world->level : 0;
  // The effective speed, with the powerup's boost multiplied in: a speed of 8 with a boost of 1.5
  // is reported as 12.
  out.Speed = world != nullptr ? world->speed * world->PowerupSpeedBoost : 0.0f;
  const auto* loop = dynamic_cast<const GameloopSubState*>(m_SubStates->GetState(EGameState::GameLoop));
  // The timer is reset only when the game loop is entered, so during a transition or the game over
  // this is still the time reached in the level just left.
  out.LevelTime = loop != nullptr ? loop->GetLevelTimer() : 0.0f;
  if (const Player* steed = Game::Player()) {
    steed->FillSnapshot(out.Player);
  }
  return true;
}

}  // namespace kolva
