#pragma once

#include <memory>
#include <vector>

#include "world/LevelData.hpp"

namespace kolva {

/// The tuning record of the run, held by the game root (Game::GameData()):
/// the base spawn delays, speeds and chances, the loop escalation factors and
/// the per-level records. SetDataForLevel turns them into the "current"
/// values of the level being played, which the world and its layers read
/// when a level starts. Read from game/gamedata.json (GameDataReader).
class GameData {
 public:
  /// A range of two floats.
  struct MinMax {
    MinMax() = default;
    MinMax(float minValue, float maxValue) : min(minValue), max(maxValue) {}
    float min = 0.0f;
    float max = 0.0f;
  };

  /// Recomputes every current field for `level` (1-based position in the
  /// level cycle) of `loop` (1-based), starting again from the authored
  /// values each time. From loop 2 on the obstacle delays shrink by
  /// m_SpawnRateChange^(loop-1), the speed grows by
  /// m_WorldSpeedMultiplier^(loop-1), and WorldData is a copy of the level's
  /// record that spawns the last level's obstacle kinds. `level` must lie in
  /// 1..Worlds.size() (asserted; clamped into it, after an error line, in
  /// release builds). Worlds must not be empty.
  void SetDataForLevel(int level, int loop);

  /// What SetDataForLevel makes of the obstacle delays and of the speed in
  /// `loop` (1-based), leaving the current values as they are (a world
  /// warms its pools for the busiest loop with them).
  MinMax ObstacleDelayOf(int loop) const;
  float SpeedOf(int loop) const;
  /// The obstacle kinds a level of `loop` spawns: the level's own in loop
  /// 1, the last level's from loop 2 on. `level` is clamped into
  /// 1..Worlds.size(); Worlds must not be empty.
  const LevelData::ObstacleList& ObstaclesOf(int level, int loop) const;

  // --- Authored -------------------------------------------------------------

  /// Entry i is level i+1 of every loop. Never empty once loaded.
  std::vector<LevelData> Worlds;
  // Props
  float m_MinimumPropDelay = 1.0f;
  float m_MaximumPropDelay = 5.0f;
  // Obstacles (loop 1)
  float m_MinimumObstacleDelay = 1.0f;
  float m_MaximumObstacleDelay = 5.0f;
  // Pickups
  float m_MinimumAppleDelay = 1.0f;
  float m_MaximumAppleDelay = 5.0f;
  float m_MinimumCarrotDelay = 1.0f;
  float m_MaximumCarrotDelay = 5.0f;
  // Enemies: the random speed factor of obstacles
  float m_MinimumEnemySpeedMod = 1.0f;
  float m_MaximumEnemySpeedMod = 1.0f;
  // Loop settings: per-loop factors on the obstacle delays and the speed
  float m_SpawnRateChange = 0.5f;
  float m_WorldSpeedMultiplier = 1.35f;
  // Other settings
  float m_doubleSpawnChance = 0.1f;
  float m_doubleSpawnChancePerLevel = 0.15f;
  /// Scrolling speed of loop 1 in world units per second.
  float m_WorldSpeed = 7.5f;

  // --- Current (written by SetDataForLevel) ---------------------------------

  MinMax PropDelay;
  MinMax ObstacleDelay;
  MinMax AppleDelay;
  MinMax CarrotDelay;
  MinMax EnemySpeedMod;
  /// Chance of a second obstacle 0.25 s after the first; grows with the
  /// level, not capped.
  float DoubleSpawnChance = 0.1f;
  /// Scrolling speed of the current level.
  float Speed = 7.5f;
  /// The record of the current level: an entry of Worlds itself in loop 1
  /// (not owning it: Worlds does not change after loading), a copy owned
  /// here (and by the world that took it) from loop 2 on. Null before the
  /// first SetDataForLevel.
  std::shared_ptr<LevelData> WorldData;
};

}  // namespace kolva
