#pragma once

namespace kolva {

/// Ids of the gameplay sub-states, held by the gameplay state's own machine.
enum class EGameState : int {
  GameLoop = 0,
  GameTransition = 1,
  GameOver = 2,
};

/// Name of a gameplay sub-state id ("GameLoop"); "Unknown" for other values.
const char* ToString(EGameState state);

}  // namespace kolva
