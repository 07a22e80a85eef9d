#include "flow/GameTransitionSubState.hpp"

#include "core/EGameState.hpp"
#include "core/Game.hpp"
#include "core/PrefabDatabase.hpp"
#include "flow/GameplayState.hpp"
#include "services/Telemetry.hpp"
#include "services/audio/AudioManager.hpp"
#include "ui/UIGameplayPanel.hpp"
#include "world/GameData.hpp"
#include "world/SunMoonController.hpp"
#include "world/World.hpp"

namespace kolva {

void GameTransitionSubState::HandleEnter(AState* /*prevState*/) {
  if (World* world = Game::World()) {
    world->IsMoving = false;
  }
  m_Pending = true;
}

void GameTransitionSubState::HandleUpdate() {
  if (m_Pending) {
    m_Pending = false;
    ChangeLevel();
  }
}

void GameTransitionSubState::ChangeLevel() {
  GameplayState& run = *m_ParentState;
  if (const World* done = Game::World()) {
    Game::Telemetry().RegisterEvenFirstTimeOnly(done->TelemetryKey());
  }
  const std::vector<EPrefab>& cycle = Game::LevelCycle();
  const int old = run.Level();
  run.SetLevel(old + 1);
  if (old >= static_cast<int>(cycle.size())) {
    run.SetLoop(run.Loop() + 1);
    run.SetLevel(1);
  }
  Game::GameData().SetDataForLevel(run.Level(), run.Loop());
  Game::Instance()->SwapWorld(cycle[static_cast<std::size_t>(run.Level() - 1)]);
  World* world = Game::World();
  if (world != nullptr) {
    Game::Audio().PlayMusic(world->Soundtrack());
  }
  if (UIGameplayPanel* hud = run.GameplayPanel()) {
    hud->SetLevel(run.Loop(), run.Level());
  }
  if (SunMoonController* sun = run.GetSunMoonController()) {
    if (world != nullptr && world->IsSunMoonEnabled()) {
      sun->StartSequence(Game::LevelLength());
    } else {
      sun->Hide();
    }
  }
  run.SubStates()->TransitionTo(EGameState::GameLoop);
}

}  // namespace kolva
