#pragma once

#include <vector>

#include "world/LevelData.hpp"

namespace kolva {

/// The tuning record of the run, held by the game root (Game::GameData()).
/// For now only what start-up reads; the world simulation adds the tuning
/// fields and SetDataForLevel.
class GameData {
 public:
  /// Per-level data: entry i is level i+1 of every loop. Never empty once
  /// loaded.
  std::vector<LevelData> Worlds;
};

}  // namespace kolva
