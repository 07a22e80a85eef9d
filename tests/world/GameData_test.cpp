/*
 * Checks how SetDataForLevel turns the authored tuning and the level records into the values for
 * one level of one loop. Loop 1 takes them as they stand; later loops change the speed and the
 * obstacle delays and combine two level records into a new one. The results must depend on the
 * level and loop alone, not on earlier calls.
 */
#include "world/GameData.hpp"

#include <gtest/gtest.h>

#include "platform/io/LogCapture.hpp"

namespace kolva {
namespace {

// Three levels with default tuning; each level's record is told apart by
// its length and its obstacle kind.
GameData ThreeLevels() {
  GameData data;
  for (int i = 1; i <= 3; ++i) {
    LevelData level;
    level.LevelLength = 10.0f * static_cast<float>(i);
    // The last level differs in its flag, so a later loop that took the flag from the last level
    // along with its obstacle kinds would be noticed.
    level.SunCycle = i != 3;
    level.Decors->push_back({"", "decor" + std::to_string(i), 1.0f});
    ObstacleData kind;
    kind.name = "kind" + std::to_string(i);
    level.Obstacles->push_back(kind);
    data.Worlds.push_back(level);
  }
  return data;
}

TEST(GameData, FirstLoopUsesTheAuthoredValuesAndTheRecordItself) {
  GameData data = ThreeLevels();
  data.SetDataForLevel(1, 1);
  for (const GameData::MinMax* delay : {&data.PropDelay, &data.ObstacleDelay, &data.AppleDelay, &data.CarrotDelay}) {
    EXPECT_FLOAT_EQ(delay->min, 1.0f);
    EXPECT_FLOAT_EQ(delay->max, 5.0f);
  }
  EXPECT_FLOAT_EQ(data.EnemySpeedMod.min, 1.0f);
  EXPECT_FLOAT_EQ(data.Speed, 7.5f);
  EXPECT_FLOAT_EQ(data.DoubleSpawnChance, 0.1f);
  // Compares addresses: in loop 1 the current record is the authored one, not a copy.
  EXPECT_EQ(data.WorldData.get(), &data.Worlds[0]);
}

TEST(GameData, LaterLoopsShortenObstacleDelaysSpeedUpAndSpawnTheLastLevelsKinds) {
  struct Case {
    int level;
    int loop;
    float obstacleMin;
    float obstacleMax;
    float speed;
    float doubleChance;
  };
  // Per loop after the first, the obstacle delays halve and the speed grows by 1.35: in loop 3 the
  // delay 1 to 5 becomes 0.25 to 1.25. The double spawn chance follows the level, not the loop:
  // 0.1 plus 0.15 for each level after the first, so 0.4 at level 3.
  const Case cases[] = {
      {3, 2, 0.5f, 2.5f, 7.5f * 1.35f, 0.4f},
      {2, 3, 0.25f, 1.25f, 7.5f * 1.35f * 1.35f, 0.25f},
      {1, 4, 0.125f, 0.625f, 7.5f * 1.35f * 1.35f * 1.35f, 0.1f},
  };
  for (const Case& c : cases) {
    GameData data = ThreeLevels();
    data.SetDataForLevel(c.level, c.loop);
    EXPECT_FLOAT_EQ(data.ObstacleDelay.min, c.obstacleMin) << c.level << "-" << c.loop;
    EXPECT_FLOAT_EQ(data.ObstacleDelay.max, c.obstacleMax);
    // The delays of props, apples and carrots keep their loop 1 values.
    EXPECT_FLOAT_EQ(data.PropDelay.min, 1.0f);
    EXPECT_FLOAT_EQ(data.AppleDelay.max, 5.0f);
    EXPECT_FLOAT_EQ(data.CarrotDelay.max, 5.0f);
    EXPECT_NEAR(data.Speed, c.speed, 1e-4f);
    EXPECT_FLOAT_EQ(data.DoubleSpawnChance, c.doubleChance);
    // A new record: this level's flag, length and decorations, the last level's kinds.
    const LevelData& own = data.Worlds[static_cast<std::size_t>(c.level - 1)];
    ASSERT_NE(data.WorldData.get(), &own);
    EXPECT_EQ(data.WorldData->LevelLength, own.LevelLength);
    EXPECT_EQ(data.WorldData->SunCycle, own.SunCycle);
    EXPECT_EQ(data.WorldData->Decors, own.Decors);
    EXPECT_EQ(data.WorldData->Obstacles, data.Worlds.back().Obstacles);
    // Guards the line above: for levels 1 and 2 the own list must differ from the last one, or a
    // match would prove nothing.
    EXPECT_EQ(own.Obstacles == data.Worlds.back().Obstacles, c.level == 3);
  }
}

TEST(GameData, RepeatedCallsGiveTheSameValues) {
  GameData data = ThreeLevels();
  data.SetDataForLevel(2, 3);
  // Copied before the second call. Scaling the current values instead of the authored ones would
  // show here: the delay 0.25 would shrink again to 0.0625.
  const GameData first = data;
  data.SetDataForLevel(2, 3);
  EXPECT_EQ(data.ObstacleDelay.min, first.ObstacleDelay.min);
  EXPECT_EQ(data.ObstacleDelay.max, first.ObstacleDelay.max);
  EXPECT_EQ(data.Speed, first.Speed);
  EXPECT_EQ(data.DoubleSpawnChance, first.DoubleSpawnChance);
  EXPECT_EQ(data.WorldData->Obstacles, first.WorldData->Obstacles);
}

#ifdef NDEBUG
// Compiled only where NDEBUG is defined, the macro that also turns off the standard assert.
TEST(GameData, ALevelOutsideTheRecordsIsReportedAndTheNearestIsUsed) {
  GameData data = ThreeLevels();
  LogCapture log;
  data.SetDataForLevel(7, 1);
  // Level 7 falls back to the third record, at index 2, and level 0 below to the first.
  EXPECT_EQ(data.WorldData.get(), &data.Worlds[2]);
  data.SetDataForLevel(0, 1);
  EXPECT_EQ(data.WorldData.get(), &data.Worlds[0]);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "level 7 is outside 1 to 3"));
}
#endif

}  // namespace
}  // namespace kolva
