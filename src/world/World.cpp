#include "world/World.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/Game.hpp"
#include "core/GlobalTimer.hpp"
#include "core/PrefabDatabase.hpp"
#include "platform/data/DataNode.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "world/ARunner.hpp"
#include "world/GameData.hpp"

namespace kolva {

namespace {

void ReadMusic(const DataNode& json, EMusic& out) {
  std::string name;
  if (!json.GetString("soundtrack", name)) {
    return;
  }
  if (const auto music = EMusicFromName(name)) {
    out = *music;
  } else {
    json.Child("soundtrack").Error("expected the name of a music id (such as \"Quelstead\"), got \"" + name + "\"");
  }
}

template <class T>
void ReadPools(ComponentData& data, const DataNode& layer, AObjectPoolControler<T>& out) {
  DataNode pools;
  if (!layer.GetArray("objectPools", pools, Presence::Optional)) {
    return;
  }
  // Sized before binding: the references are resolved into these handles
  // once the whole tree is built.
  out.objectPools.resize(pools.Size());
  for (std::size_t i = 0; i < pools.Size(); ++i) {
    const DataNode entry = pools.At(i);
    ProbabilityPair<ObjectPool<T>>& pool = out.objectPools[i];
    entry.GetString("name", pool.name, Presence::Optional);
    entry.GetFloatInRange("probability", 0.0f, 1.0f, pool.probability, Presence::Optional);
    DataNode objects;
    if (entry.GetArray("objects", objects, Presence::Optional)) {
      pool.value.objects.resize(objects.Size());
      for (std::size_t j = 0; j < objects.Size(); ++j) {
        data.ReadComponentRef(objects.At(j), pool.value.objects[j]);
      }
    }
    DataNode prefabs;
    if (entry.GetArray("prefabs", prefabs, Presence::Optional)) {
      for (std::size_t j = 0; j < prefabs.Size(); ++j) {
        TemplateRef prefab;
        if (data.ReadTemplateRef(prefabs.At(j), prefab)) {
          pool.value.prefabs.push_back(prefab);
        }
      }
    }
    entry.ReportUnusedFields("a pool (fields: name, probability, objects, prefabs)");
  }
}

/// The fields every layer has (LAYER_FIELDS names them for the unknown-field messages).
template <class T>
void ReadControler(ComponentData& data, const DataNode& layer, AObjectPoolControler<T>& out) {
  layer.GetString("GroupName", out.GroupName, Presence::Optional);
  data.ReadObjectRef(layer.Child("Parent"), out.Parent);
  layer.GetFloat("speedMultiplier", out.speedMultiplier, Presence::Optional);
  layer.GetFloat("xSpawnPosition", out.xSpawnPosition);
  layer.GetFloat("xLastPosition", out.xLastPosition);
  ReadPools(data, layer, out);
}

constexpr const char* LAYER_FIELDS = "GroupName, Parent, speedMultiplier, xSpawnPosition, xLastPosition, objectPools";

void ReadHeights(const DataNode& json, std::vector<float>& out) {
  DataNode heights;
  if (!json.GetArray("yPos", heights, Presence::Optional)) {
    return;
  }
  out.assign(heights.Size(), 0.0f);
  for (std::size_t i = 0; i < heights.Size(); ++i) {
    heights.At(i).ReadFloat(out[i]);
  }
}

void ReadWorld(World& world, ComponentData& data) {
  const DataNode& json = data.GetNode();
  json.GetIntInRange("level", 1, 100, world.level);
  ReadMusic(json, world.soundtrack);
  json.GetString("m_TelemetryKey", world.m_TelemetryKey, Presence::Optional);
  json.GetFloat("speed", world.speed, Presence::Optional);
  json.GetBool("IsMoving", world.IsMoving, Presence::Optional);
  data.GetComponentRef("skyBackground", world.skyBackground, Presence::Optional);
  data.GetComponentRef("groundBackground", world.groundBackground, Presence::Optional);

  DataNode layers;
  if (json.GetArray("backgroundLayers", layers, Presence::Optional)) {
    world.backgroundLayers.resize(layers.Size());
    for (std::size_t i = 0; i < layers.Size(); ++i) {
      const DataNode layer = layers.At(i);
      BackgroundControler& out = world.backgroundLayers[i];
      ReadControler(data, layer, out);
      layer.GetBool("m_alignToPrevious", out.m_alignToPrevious, Presence::Optional);
      layer.GetVec2("m_firstObjectPosition", out.m_firstObjectPosition, Presence::Optional);
      layer.ReportUnusedFields(std::string("a background layer (fields: ") + LAYER_FIELDS +
                               ", m_alignToPrevious, m_firstObjectPosition)");
    }
  }
  DataNode layer;
  if (json.GetObject("props", layer)) {
    ReadControler(data, layer, world.props);
    data.ReadTemplateRef(layer.Child("Prefab"), world.props.Prefab);
    layer.ReportUnusedFields(std::string("the props layer (fields: ") + LAYER_FIELDS + ", Prefab)");
  }
  if (json.GetObject("obstacles", layer)) {
    // Its pools come from the level's obstacle kinds, never from the template.
    ReadControler(data, layer, world.obstacles);
    layer.ReportUnusedFields(
        "the obstacle layer (fields: GroupName, Parent, speedMultiplier, xSpawnPosition, xLastPosition)");
    if (!world.obstacles.objectPools.empty()) {
      layer.Child("objectPools").Error("expected no pools: the level records' obstacle kinds make them");
    }
  }
  for (const char* key : {"pickups", "powerups"}) {
    if (json.GetObject(key, layer)) {
      PickupControler& out = std::string_view(key) == "pickups" ? world.pickups : world.powerups;
      ReadControler(data, layer, out);
      ReadHeights(layer, out.yPos);
      layer.ReportUnusedFields(std::string("a pickup layer (fields: ") + LAYER_FIELDS + ", yPos)");
    }
  }
}

}  // namespace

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
  BuildProps(*levelData);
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

void World::BuildProps(const LevelData& record) {
  if (props.objectPools.empty()) {
    for (const ProbabilityPair<std::string>& decor : *record.Decors) {
      props.AddNewObject(props.Prefab, decor.value, decor.probability, true, false);
    }
  }
}

void World::WarmUp() {
  GameData& data = Game::GameData();
  if (data.Worlds.empty()) {
    return;
  }
  const auto index = static_cast<std::size_t>(std::clamp(level, 1, static_cast<int>(data.Worlds.size())) - 1);
  const LevelData& own = data.Worlds[index];
  BuildProps(own);
  props.Init(data);
  // The kinds of loop 1; activation rebuilds them for the level it shows.
  obstacles.ClearObstacles();
  for (const ObstacleData& kind : *own.Obstacles) {
    obstacles.AddObstacle(kind);
  }
  obstacles.Init(data);
  pickups.Init(data);
  powerups.Init(data);
  WarmPools(data);
}

std::size_t World::MostOnScreen(float span, float slowestSpeed, float spawnsPerSecond) {
  // A speed of zero or less would never cross the span. The negated comparison also sends a NaN
  // rate to the cap.
  if (slowestSpeed <= 0.0f || !(spawnsPerSecond < static_cast<float>(MOST_IN_A_POOL))) {
    return MOST_IN_A_POOL;
  }
  // Crossing time multiplied by rate, plus one for the object just spawned: span 20 at speed 5
  // with 2 spawns per second gives 8 + 1 = 9.
  const float most = std::ceil(span / slowestSpeed * spawnsPerSecond) + 1.0f;
  // Compared as a float before the cast, because converting a huge value to an integer would be
  // undefined. The lower limit of 1 covers a negative span.
  return most < static_cast<float>(MOST_IN_A_POOL) ? static_cast<std::size_t>(std::max(most, 1.0f)) : MOST_IN_A_POOL;
}

std::size_t World::MostObstaclesOnScreen(const GameData& data) const {
  // Each loop spawns faster and scrolls faster: the busiest one counts. Past
  // a few loops the speed outgrows the spawn rate, which the spacing caps.
  std::size_t most = 0;
  for (int loop = 1; loop <= LOOPS_WARMED; ++loop) {
    // A cycle waits at least the shortest delay and the spacing, or spawns
    // twice in the shortest delay and the double spawn's wait.
    const float delay = data.ObstacleDelayOf(loop).min;
    const float perSecond = std::max(2.0f / (delay + DOUBLE_SPAWN_DELAY), 1.0f / std::max(delay, SPAWN_SPACING));
    float slowest = 1.0f;
    for (const ObstacleData& kind : data.ObstaclesOf(level, loop)) {
      slowest = std::min(slowest, kind.baseSpeed * (kind.randomizeVelocity ? data.EnemySpeedMod.min : 1.0f));
    }
    most = std::max(most, MostOnScreen(obstacles.xSpawnPosition - obstacles.xLastPosition, data.SpeedOf(loop) * slowest,
                                       perSecond));
  }
  return most;
}

void World::WarmPools(const GameData& data) {
  const auto perSecond = [](float delay) { return delay > 0.0f ? 1.0f / delay : static_cast<float>(MOST_IN_A_POOL); };
  // Obstacles, for the busiest loop; the kinds of the later loops (the last
  // level's) are made now too and kept aside for them, so no loop after
  // the first makes a new object.
  const std::size_t mostObstacles = MostObstaclesOnScreen(data);
  obstacles.Prewarm(mostObstacles);
  obstacles.Reserve(data.ObstaclesOf(level, 2), mostObstacles);
  // The rest spawn as fast in every loop and scroll slowest in the first.
  const float slowest = data.SpeedOf(1);
  props.Prewarm(MostOnScreen(props.xSpawnPosition - props.xLastPosition, slowest * props.speedMultiplier,
                             perSecond(data.PropDelay.min)));
  pickups.Prewarm(MostOnScreen(pickups.xSpawnPosition - pickups.xLastPosition, slowest * pickups.speedMultiplier,
                               perSecond(data.AppleDelay.min)));
  powerups.Prewarm(MostOnScreen(powerups.xSpawnPosition - powerups.xLastPosition, slowest * powerups.speedMultiplier,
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
  // Negative, since the world scrolls left: speed 7.5 with a 0.02 second frame and no boost gives
  // -0.15.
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

void World::LateUpdate() {
  // After the spawn routines of the step: what spawned this step is seen too.
  if (IsMoving) {
    KeepDecorOffPits();
  }
}

void World::KeepDecorOffPits() {
  // A decoration standing where a pit opens would look planted in the hole.
  // Props and pits move with the ground, so the two overlap from the step
  // the later of them spawns, beyond the right edge: the prop is taken back
  // there, in the same step, before it comes into view.
  obstacles.VisitInPlay([this](const Obstacle& obstacle) {
    if (obstacle.GetGameObject().GetName() != PIT_NAME) {
      return;
    }
    const float pitX = obstacle.GetTransform().GetPosition().x;
    props.TakeBackWhere([pitX](const SpriteRenderer& prop) {
      const Bounds bounds = prop.GetBounds();
      return std::fabs(bounds.center.x - pitX) < bounds.size.x * 0.5f + PIT_CLEARANCE;
    });
  });
}

template <class T>
Routine World::SpawnWithDelay(AObjectPoolControler<T>& controller, float minDelay, float maxDelay, bool safe,
                              bool isLoop, bool chanceForDouble) {
  // One routine runs every cycle (rather than a new one per cycle), so a
  // running level starts no routine and allocates nothing.
  Random& random = GetEngine().GetRandom();
  const Clock& clock = GetEngine().GetClock();
  do {  // NOLINT(bugprone-infinite-loop): a looping routine runs until its owner stops it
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

// The delays are handed over by value, so routines already running keep them when the game data
// changes.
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

// This and the spawns below act at once: they neither wait for the spacing nor update m_lastSpawn.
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

void World::Register(ComponentRegistry& registry) {
  registry.Register<World>("World", ReadWorld);
}

}  // namespace kolva
