#pragma once

#include "core/AState.hpp"

namespace kolva {

/// The top-level state of the logo sequence (splash screen). It has no behaviour yet: entering,
/// leaving and updating it do nothing until its screen is built.
class SplashScreenState : public AState {
 public:
  explicit SplashScreenState(int id) : AState(id) {}

  void HandleEnter(AState* /*prevState*/) override {}
  void HandleLeave(AState* /*nextState*/) override {}
  void HandleUpdate() override {}
};

}  // namespace kolva
