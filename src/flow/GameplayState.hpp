#pragma once

#include "core/AState.hpp"

namespace kolva {

/// The top-level state of a run (id 2). It holds its place in the top-level
/// machine, so start-up, the cheat panel and tests can move through every
/// id; with no steed, world or HUD to run, its hooks change nothing.
class GameplayState final : public AState {
 public:
  explicit GameplayState(int id) : AState(id) {}

  void HandleEnter(AState* prevState) override;
  void HandleLeave(AState* nextState) override;
  void HandleUpdate() override;
};

}  // namespace kolva
