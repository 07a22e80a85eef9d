#pragma once

#include "core/AState.hpp"

namespace kolva {

/// The top-level state of the results screen (id 3). It holds its place in the top-level
/// machine, so start-up, the cheat panel and tests can move through every
/// id; with no results panel to show, its hooks change nothing.
class LeaderboardsState final : public AState {
 public:
  explicit LeaderboardsState(int id) : AState(id) {}

  void HandleEnter(AState* prevState) override;
  void HandleLeave(AState* nextState) override;
  void HandleUpdate() override;
};

}  // namespace kolva
