#include "flow/GameloopSubState.hpp"

#include "core/EGameState.hpp"
#include "core/Game.hpp"
#include "core/PrefabDatabase.hpp"
#include "flow/GameplayState.hpp"
#include "flow/WorldRasters.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/tween/TweenManager.hpp"
#include "player/Player.hpp"
#include "ui/UI.hpp"
#include "world/World.hpp"

namespace kolva {

void GameloopSubState::HandleEnter(AState* /*prevState*/) {
  m_LevelTimer = 0.0f;
  // A death in the last seconds of a level leaves the flag set; the next
  // level (of this run or the next) must still stop its spawning in time.
  m_IsCloseToTransition = false;
  Player* steed = Game::Player();
  if (steed == nullptr) {
    return;
  }
  steed->OnDeath.Subscribe<&GameloopSubState::HandlePlayerDeath>(this);
  Transform& transform = steed->GetTransform();
  transform.SetLocalPosition({RUN_IN_START_X, transform.GetLocalPosition().y});
  m_RunIn.Kill();
  if (TweenManager* tweens = steed->GetEngine().FindSystem<TweenManager>()) {
    m_RunIn = tweens->MoveX(transform, RUN_IN_END_X, RUN_IN_TIME);
    m_RunIn.SetEase(Ease::Linear).OnComplete([this]() { HandleRunInDone(); });
  } else {
    HandleRunInDone();
  }
}

void GameloopSubState::HandleRunInDone() {
  World* world = Game::World();
  Player* steed = Game::Player();
  if (world == nullptr || steed == nullptr) {
    return;
  }
  world->IsMoving = true;
  steed->Init();
  world->StartSpawning();
}

void GameloopSubState::HandleUpdate() {
  World* world = Game::World();
  Player* steed = Game::Player();
  if (world == nullptr || steed == nullptr) {
    return;
  }
  if (world->IsMoving) {
    m_LevelTimer += world->GetEngine().GetClock().GetDeltaTime();
  }
  const float length = Game::LevelLength();
  if (!m_IsCloseToTransition && m_LevelTimer + SPAWN_STOP_LEAD >= length) {
    m_IsCloseToTransition = true;
    world->StopSpawning();
    // The next world and the transition's card are made ahead in the
    // level's last seconds.
    WorldRasters::Hold(WorldRasters::NEXT, WorldRasters::NextWorld(m_ParentState->Level()));
    Game::UI().PrepareHoursLater();
  }
  if (m_LevelTimer >= length && steed->IsGrounded()) {
    steed->SetPlayerState(false);
    m_IsCloseToTransition = false;
    m_ParentState->SubStates()->TransitionTo(EGameState::GameTransition);
  }
}

void GameloopSubState::HandlePlayerDeath() {
  m_ParentState->SubStates()->TransitionTo(EGameState::GameOver);
}

void GameloopSubState::HandleLeave(AState* /*nextState*/) {
  // A run-in still under way (the run left within its first second) must
  // not start the steed and the spawning once the state is gone.
  m_RunIn.Kill();
  if (World* world = Game::World()) {
    world->IsMoving = false;
  }
  if (Player* steed = Game::Player()) {
    steed->OnDeath.Unsubscribe<&GameloopSubState::HandlePlayerDeath>(this);
  }
}

void GameloopSubState::ForceLevelChange(int level) {
  if (Player* steed = Game::Player()) {
    steed->SetPlayerState(false);
  }
  m_IsCloseToTransition = false;
  if (m_ParentState->Level() >= level) {
    m_ParentState->SetLoop(m_ParentState->Loop() + 1);
  }
  m_ParentState->SetLevel(level - 1);
  m_ParentState->SubStates()->TransitionTo(EGameState::GameTransition);
}

}  // namespace kolva
