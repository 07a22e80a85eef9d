#pragma once

#include "core/AState.hpp"

namespace kolva {

class GameplayState;

/// Base of the gameplay sub-states (game loop, level transition, game over).
/// Its own m_ParentState names the gameplay state that owns the sub-state;
/// the base class's field of the same name still holds the sub-state machine.
class AGameplaySubState : public AState {
 public:
  /// `parent` owns the sub-state machine and outlives the sub-state.
  AGameplaySubState(int id, GameplayState* parent) : AState(id), m_ParentState(parent) {}

  /// The gameplay state that owns this sub-state.
  GameplayState* GetGameplayState() const { return m_ParentState; }

 protected:
  GameplayState* m_ParentState;
};

}  // namespace kolva
