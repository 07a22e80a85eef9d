/*
 * Turns the authored level settings into the working values for one level and loop.
 * SetDataForLevel writes the delays, speed, spawn chance and WorldData, and has to run before
 * EnemyControler::Init reads EnemySpeedMod. The other methods compute single values without
 * changing the record.
 */
#include "world/GameData.hpp"

#include <algorithm>
#include <cassert>

#include "platform/io/Log.hpp"
#include "platform/math/MathF.hpp"

namespace kolva {

void GameData::SetDataForLevel(int level, int loop) {
  assert(!Worlds.empty() && "GameData.Worlds must not be empty");
  assert(level >= 1 && level <= static_cast<int>(Worlds.size()) && "level outside GameData.Worlds");
  if (Worlds.empty()) {
    Log::Error("[WORLD] SetDataForLevel({0}, {1}): there are no level records", level, loop);
    return;
  }
  // Reached with a bad level when asserts are compiled out; level is corrected here because the
  // spawn chance and the record index below both use it.
  if (level < 1 || level > static_cast<int>(Worlds.size())) {
    Log::Error("[WORLD] SetDataForLevel: level {0} is outside 1 to {1}; the nearest is used", level, Worlds.size());
    level = level < 1 ? 1 : static_cast<int>(Worlds.size());
  }
  PropDelay = MinMax(m_MinimumPropDelay, m_MaximumPropDelay);
  ObstacleDelay = MinMax(m_MinimumObstacleDelay, m_MaximumObstacleDelay);
  AppleDelay = MinMax(m_MinimumAppleDelay, m_MaximumAppleDelay);
  CarrotDelay = MinMax(m_MinimumCarrotDelay, m_MaximumCarrotDelay);
  EnemySpeedMod = MinMax(m_MinimumEnemySpeedMod, m_MaximumEnemySpeedMod);
  // A base chance of 0.1 with 0.05 per level gives 0.2 at level 3.
  DoubleSpawnChance = m_doubleSpawnChance + m_doubleSpawnChancePerLevel * static_cast<float>(level - 1);
  Speed = m_WorldSpeed;
  LevelData& record = Worlds[static_cast<std::size_t>(level - 1)];
  if (loop < 2) {
    // The record itself, not owned: the aliasing pointer shares no ownership.
    WorldData = std::shared_ptr<LevelData>(std::shared_ptr<LevelData>(), &record);
    return;
  }
  // Replaces the unscaled delay set above.
  ObstacleDelay = ObstacleDelayOf(loop);
  // A copy, so that swapping in the last world's obstacles leaves the authored record as it was.
  WorldData = std::make_shared<LevelData>(record);
  WorldData->Obstacles = Worlds.back().Obstacles;
  Speed = SpeedOf(loop);
}

GameData::MinMax GameData::ObstacleDelayOf(int loop) const {
  if (loop < 2) {
    return MinMax(m_MinimumObstacleDelay, m_MaximumObstacleDelay);
  }
  // The first loop is unscaled: with a change of 0.5, loop 3 gives the factor 0.25, so delays of 2
  // to 4 become 0.5 to 1.
  const float factor = MathF::Pow(m_SpawnRateChange, static_cast<float>(loop - 1));
  return MinMax(factor * m_MinimumObstacleDelay, factor * m_MaximumObstacleDelay);
}

float GameData::SpeedOf(int loop) const {
  return loop < 2 ? m_WorldSpeed : m_WorldSpeed * MathF::Pow(m_WorldSpeedMultiplier, static_cast<float>(loop - 1));
}

const LevelData::ObstacleList& GameData::ObstaclesOf(int level, int loop) const {
  assert(!Worlds.empty() && "GameData.Worlds must not be empty");
  const int last = static_cast<int>(Worlds.size());
  // Chooses the same list as SetDataForLevel, so from loop 2 on the level has no effect.
  const LevelData& record = loop < 2 ? Worlds[static_cast<std::size_t>(std::clamp(level, 1, last) - 1)] : Worlds.back();
  return *record.Obstacles;
}

}  // namespace kolva
