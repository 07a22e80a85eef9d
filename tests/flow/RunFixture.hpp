#pragma once

#include "FlowFixture.hpp"
#include "core/EGameState.hpp"
#include "core/PrefabDatabase.hpp"
#include "flow/GameOverSubState.hpp"
#include "flow/GameloopSubState.hpp"
#include "flow/GameplayState.hpp"
#include "hud/UIGameplayPanel.hpp"
#include "platform/physics/PhysicsSettings.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/scene/GameObject.hpp"
#include "player/Player.hpp"
#include "world/GameData.hpp"
#include "world/World.hpp"

namespace kolva::testing {

/// The whole game from the shipped data with levels of LEVEL_LENGTH
/// seconds, entered straight into a run.
class RunFixture : public FlowFixture {
 protected:
  static constexpr float LEVEL_LENGTH = 6.0f;

  /// Starts the game and enters a run at once (the splash is left).
  void StartRun(float levelLength = LEVEL_LENGTH) {
    DataReport report;
    const PhysicsSettings physics = PhysicsSettings::Load(KOLVA_TEST_DATA_DIR "/physics.json", report);
    GetEngine().AddSystem(std::make_unique<PhysicsWorld>(physics.GetGravity()), StepPhase::Physics);
    StartGame(&FlowFixture::MakeState, [levelLength](GameRootData& data) {
      for (LevelData& level : data.Data->Worlds) {
        level.LevelLength = levelLength;
      }
    });
    States().TransitionTo(EState::Gameplay);
  }
  /// Starts a run and plays until the steed has run in and is in play.
  void StartPlaying(float levelLength = LEVEL_LENGTH) {
    StartRun(levelLength);
    ASSERT_TRUE(RunUntil([&] { return Steed().IsDead() == false; }, 300));
  }

  GameplayState& Run() { return static_cast<GameplayState&>(*States().GetState(EState::Gameplay)); }
  FiniteStateMachine& Sub() { return *Run().SubStates(); }
  int SubState() { return Sub().CurrentStateId(); }
  GameloopSubState& Loop() { return static_cast<GameloopSubState&>(*Sub().GetState(EGameState::GameLoop)); }
  GameOverSubState& Over() { return static_cast<GameOverSubState&>(*Sub().GetState(EGameState::GameOver)); }
  Player& Steed() { return *Game::Player(); }
  World& CurrentWorld() { return *Game::World(); }
  UIGameplayPanel& Hud() { return *Run().GameplayPanel(); }
  /// Runs until the gameplay sub-state is `id`; false after `seconds` without.
  bool RunUntilSub(EGameState id, float seconds = 30.0f) {
    return RunUntil([&] { return SubState() == static_cast<int>(id); }, static_cast<int>(seconds * 60.0f));
  }
};

}  // namespace kolva::testing
