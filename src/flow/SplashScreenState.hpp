#pragma once

#include "core/AState.hpp"

namespace kolva {

/// The top-level state of the logo sequence that opens the game (id 0,
/// entered by start-up). It holds its place in the top-level machine, so
/// start-up, the cheat panel and tests can move through every id; with no
/// logo clip to play, its hooks change nothing.
class SplashScreenState final : public AState {
 public:
  explicit SplashScreenState(int id) : AState(id) {}

  void HandleEnter(AState* prevState) override;
  void HandleLeave(AState* nextState) override;
  void HandleUpdate() override;
};

}  // namespace kolva
