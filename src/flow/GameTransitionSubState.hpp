#pragma once

#include "core/AGameplaySubState.hpp"

namespace kolva {

/// The gameplay sub-state between two levels (EGameState::GameTransition).
///
/// For now the short form: on its first step it advances the run's level
/// and loop through the level cycle, sets the difficulty record, swaps the
/// next world in with its music, level label and day-night cycle, and goes
/// back to the game loop. The rider's pass, the wipes and the hours-later
/// card are built in this class next.
class GameTransitionSubState final : public AGameplaySubState {
 public:
  GameTransitionSubState(int stateId, GameplayState* parent) : AGameplaySubState(stateId, parent) {}

  void HandleEnter(AState* prevState) override;
  void HandleLeave(AState* /*nextState*/) override { m_Pending = false; }
  void HandleUpdate() override;

 private:
  /// Advances the counters and shows the next level's world.
  void ChangeLevel();

  bool m_Pending = false;
};

}  // namespace kolva
