/*
 * Builds level records whose copies share the source's arrays, so an element changed through one
 * shows in the other.
 */
#include "world/LevelData.hpp"

namespace kolva {

LevelData::LevelData() : Decors(std::make_shared<DecorList>()), Obstacles(std::make_shared<ObstacleList>()) {}

LevelData::LevelData(const LevelData& oryginal) : LevelData() {
  SunCycle = oryginal.SunCycle;
  LevelLength = oryginal.LevelLength;
  Decors = oryginal.Decors;
  Obstacles = oryginal.Obstacles;
}

}  // namespace kolva
