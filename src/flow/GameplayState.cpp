#include "flow/GameplayState.hpp"

namespace kolva {

void GameplayState::HandleEnter(AState* /*prevState*/) {}

void GameplayState::HandleLeave(AState* /*nextState*/) {}

void GameplayState::HandleUpdate() {}

}  // namespace kolva
