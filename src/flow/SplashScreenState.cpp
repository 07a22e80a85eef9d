#include "flow/SplashScreenState.hpp"

namespace kolva {

void SplashScreenState::HandleEnter(AState* /*prevState*/) {}

void SplashScreenState::HandleLeave(AState* /*nextState*/) {}

void SplashScreenState::HandleUpdate() {}

}  // namespace kolva
