#pragma once

#include "core/AState.hpp"

namespace kolva {

/// The top-level state of a run (gameplay). It has no behaviour yet: entering,
/// leaving and updating it do nothing until its screen is built.
class GameplayState : public AState {
 public:
  explicit GameplayState(int id) : AState(id) {}

  void HandleEnter(AState* /*prevState*/) override {}
  void HandleLeave(AState* /*nextState*/) override {}
  void HandleUpdate() override {}
};

}  // namespace kolva
