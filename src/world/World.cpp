#include "world/World.hpp"

#include <algorithm>
#include <cmath>

#include "core/Game.hpp"
#include "core/GlobalTimer.hpp"
#include "core/PrefabDatabase.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "world/ARunner.hpp"
#include "world/GameData.hpp"

namespace kolva {

// Game's accessor of the world in play, defined with the class it returns.
kolva::World* Game::World() {
  Game& root = Root();
  const PrefabDatabase* prefabs = root.m_Prefabs.Get();
  return prefabs != nullptr ? prefabs->GetInstanceComponent<kolva::World>(root.CurrentWorldPrefab) : nullptr;
}

void World::Awake() {
  Random& random = GetEngine().GetRandom();
  for (BackgroundControler& layer : backgroundLayers) {
    layer.SetRandom(random);
  }
  props.SetRandom(random);
  obstacles.SetRandom(random);
  pickups.SetRandom(random);
  powerups.SetRandom(random);
}

void World::OnEnable() {
  GameData& gameData = Game::GameData();
  // 1. The level's record and speed.
  levelData = gameData.WorldData;
  if (levelData == nullptr) {
    Log::Error("[WORLD] {0} was shown before the level's data was set; level 1's record is used",
               GetGameObject().GetName());
    gameData.SetDataForLevel(1, 1);
    levelData = gameData.WorldData;
  }
  speed = gameData.Speed;
  // 2. The strips, laid out afresh.
  for (BackgroundControler& layer : backgroundLayers) {
    layer.Init(gameData);
  }
  // 3-4. The props pools, once per world object; a prop on its way at once.
  if (props.objectPools.empty()) {
    for (const ProbabilityPair<std::string>& decor : *levelData->Decors) {
      props.AddNewObject(props.Prefab, decor.value, decor.probability, true, false);
    }
  }
  props.Init(gameData);
  if (!props.objectPools.empty()) {
    props.SpawnObject();
  }
  // 5. The level's obstacle kinds.
  obstacles.ClearObstacles();
  for (const ObstacleData& kind : *levelData->Obstacles) {
    obstacles.AddObstacle(kind);
  }
  obstacles.Init(gameData);
  obstacles.Level = level - 1;
  // 6-7.
  pickups.Init(gameData);
  powerups.Init(gameData);
  WarmPools(gameData);
  m_lastSpawn = GetEngine().GetClock().GetTime();
}

std::size_t World::MostOnScreen(float span, float slowestSpeed, float spawnsPerSecond) {
  if (slowestSpeed <= 0.0f || !(spawnsPerSecond < static_cast<float>(MOST_IN_A_POOL))) {
    return MOST_IN_A_POOL;
  }
  const float most = std::ceil(span / slowestSpeed * spawnsPerSecond) + 1.0f;
  return most < static_cast<float>(MOST_IN_A_POOL) ? static_cast<std::size_t>(std::max(most, 1.0f)) : MOST_IN_A_POOL;
}

void World::WarmPools(const GameData& data) {
  const auto perSecond = [](float delay) { return delay > 0.0f ? 1.0f / delay : static_cast<float>(MOST_IN_A_POOL); };
  // Obstacles: a cycle waits at least the shortest delay and the spacing,
  // or spawns twice in the shortest delay and the double spawn's wait.
  const float delay = data.ObstacleDelay.min;
  const float obstaclesPerSecond =
      std::max(2.0f / (delay + DOUBLE_SPAWN_DELAY), perSecond(std::max(delay, SPAWN_SPACING)));
  float slowest = 1.0f;
  for (const ObstacleData& kind : obstacles.data) {
    slowest = std::min(slowest, kind.baseSpeed * (kind.randomizeVelocity ? data.EnemySpeedMod.min : 1.0f));
  }
  obstacles.Prewarm(
      MostOnScreen(obstacles.xSpawnPosition - obstacles.xLastPosition, speed * slowest, obstaclesPerSecond));
  props.Prewarm(MostOnScreen(props.xSpawnPosition - props.xLastPosition, speed * props.speedMultiplier,
                             perSecond(data.PropDelay.min)));
  pickups.Prewarm(MostOnScreen(pickups.xSpawnPosition - pickups.xLastPosition, speed * pickups.speedMultiplier,
                               perSecond(data.AppleDelay.min)));
  powerups.Prewarm(MostOnScreen(powerups.xSpawnPosition - powerups.xLastPosition, speed * powerups.speedMultiplier,
                                perSecond(std::max(data.CarrotDelay.min, SPAWN_SPACING))));
}

void World::OnDisable() {
  // Every pending delayed event of the game goes with the world (the steed's
  // points and powerup too). At teardown the root may already be gone.
  if (Game::Instance() != nullptr) {
    Game::GlobalTimer().RemoveAllEvents();
  }
  for (BackgroundControler& layer : backgroundLayers) {
    layer.DisableAll();
  }
  props.DisableAll();
  obstacles.DisableAll();
  pickups.DisableAll();
  powerups.DisableAll();
}

bool World::IsRunnerDead() {
  const ARunner* runner = Game::Runner();
  return runner == nullptr || runner->IsDead();
}

void World::Update() {
  const float step = -(speed * (GetEngine().GetClock().GetDeltaTime() * PowerupSpeedBoost));
  if (IsMoving) {
    for (BackgroundControler& layer : backgroundLayers) {
      layer.MoveObjects(step);
    }
    props.MoveObjects(step);
    obstacles.MoveObjects(step);
    pickups.MoveObjects(step);
    powerups.MoveObjects(step);
  } else if (IsRunnerDead()) {
    obstacles.MoveObjectsAfterDeath(step);
  }
}

template <class T>
Routine World::SpawnWithDelay(AObjectPoolControler<T>& controller, float minDelay, float maxDelay, bool safe,
                              bool isLoop, bool chanceForDouble) {
  // One routine runs every cycle (rather than a new one per cycle), so a
  // running level starts no routine and allocates nothing.
  Random& random = GetEngine().GetRandom();
  const Clock& clock = GetEngine().GetClock();
  do {
    co_await WaitForSeconds{random.Range(minDelay, maxDelay)};
    if (safe) {
      while (clock.GetTime() < m_lastSpawn + SPAWN_SPACING) {
        co_await wait01;
      }
      m_lastSpawn = clock.GetTime();
    }
    controller.SpawnObject();
    if (chanceForDouble && random.Value01() < Game::GameData().DoubleSpawnChance) {
      co_await wait025;
      controller.SpawnObject();
    }
  } while (isLoop);
}

void World::StartSpawning() {
  const GameData& data = Game::GameData();
  StartRoutine(SpawnWithDelay(props, data.PropDelay.min, data.PropDelay.max, false, true, false));
  StartRoutine(SpawnWithDelay(obstacles, data.ObstacleDelay.min, data.ObstacleDelay.max, true, true, true));
  StartRoutine(SpawnWithDelay(pickups, data.AppleDelay.min, data.AppleDelay.max, false, true, false));
  StartRoutine(SpawnWithDelay(powerups, data.CarrotDelay.min, data.CarrotDelay.max, true, true, false));
}

void World::StopSpawning() {
  StopAllRoutines();
}
void World::GameOver() {
  StopAllRoutines();
}
void World::StopGame() {
  StopAllRoutines();
}

void World::Refresh() {
  RefreshObjects();
}

void World::RefreshObjects() {
  props.Refresh();
  obstacles.Refresh();
  pickups.Refresh();
  powerups.Refresh();
}

void World::SpawnProp() {
  props.SpawnObject();
}
void World::SpawnObstacle() {
  obstacles.SpawnObstacle();
}
void World::SpawnGryph() {
  obstacles.SpawnManticore();
}
void World::SpawnRaven() {
  obstacles.SpawnRaven();
}
void World::SpawnPickup() {
  pickups.SpawnObject();
}
void World::SpawnPowerup() {
  powerups.SpawnObject();
}

}  // namespace kolva
