#include "flow/TitleScreenState.hpp"

namespace kolva {

void TitleScreenState::HandleEnter(AState* /*prevState*/) {}

void TitleScreenState::HandleLeave(AState* /*nextState*/) {}

void TitleScreenState::HandleUpdate() {}

}  // namespace kolva
