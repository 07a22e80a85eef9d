#include "flow/LeaderboardsState.hpp"

namespace kolva {

void LeaderboardsState::HandleEnter(AState* /*prevState*/) {}

void LeaderboardsState::HandleLeave(AState* /*nextState*/) {}

void LeaderboardsState::HandleUpdate() {}

}  // namespace kolva
