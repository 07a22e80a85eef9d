/*
 * Runs each state's hook before raising the matching event, so listeners see its work done.
 */
#include "core/AState.hpp"

namespace kolva {

void AState::Enter(AState* prevState) {
  HandleEnter(prevState);
  OnStateEnter.Raise();
}

void AState::Leave(AState* nextState) {
  HandleLeave(nextState);
  OnStateExit.Raise();
}

}  // namespace kolva
