#pragma once

#include "core/AState.hpp"

namespace kolva {

/// The top-level state of the title screen (id 1). It holds its place in the top-level
/// machine, so start-up, the cheat panel and tests can move through every
/// id; with no title card or intro to show, its hooks change nothing.
class TitleScreenState final : public AState {
 public:
  explicit TitleScreenState(int id) : AState(id) {}

  void HandleEnter(AState* prevState) override;
  void HandleLeave(AState* nextState) override;
  void HandleUpdate() override;
};

}  // namespace kolva
