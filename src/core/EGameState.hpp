#pragma once

namespace kolva {

/// Ids of the gameplay sub-states, held by the gameplay state's own machine.
enum class EGameState : int {
  GameLoop = 0,
  GameTransition = 1,
  GameOver = 2,
};

}  // namespace kolva
