#pragma once

#include <memory>
#include <string>
#include <vector>

#include "world/ObstacleData.hpp"
#include "world/ProbabilityPair.hpp"

namespace kolva {

/// The data of one level of the level cycle: its day-night flag, length,
/// decorations and obstacle kinds. The records are read with GameData and
/// live as long as it; a copy made for a later loop shares the arrays.
class LevelData {
 public:
  /// Decorations of the props layer: sprite names with their weights.
  using DecorList = std::vector<ProbabilityPair<std::string>>;
  using ObstacleList = std::vector<ObstacleData>;

  /// Every field at its default, both arrays empty.
  LevelData();
  /// The defaults, then `oryginal`'s SunCycle and LevelLength; the Decors
  /// and Obstacles arrays are shared with it, not duplicated.
  LevelData(const LevelData& oryginal);
  LevelData& operator=(const LevelData& other) = default;

  /// The day-night cycle runs during this level; otherwise sun and moon hide.
  bool SunCycle = true;
  /// Duration of the level in seconds.
  float LevelLength = 60.0f;
  /// Shared arrays (never null): see the copying constructor.
  std::shared_ptr<DecorList> Decors;
  std::shared_ptr<ObstacleList> Obstacles;
};

}  // namespace kolva
