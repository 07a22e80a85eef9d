#pragma once

namespace kolva {

/// Ids of the top-level states, held by Game::States.
enum class EState : int {
  SplashScreen = 0,
  TitleScreen = 1,
  Gameplay = 2,
  Leaderboards = 3,
};

/// Name of a top-level state id ("SplashScreen"); "Unknown" for other values.
const char* ToString(EState state);

}  // namespace kolva
