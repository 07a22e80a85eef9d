#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/SpriteRenderer.hpp"
#include "platform/routine/Routine.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Handle.hpp"
#include "services/audio/EMusic.hpp"
#include "world/AObjectPoolControler.hpp"
#include "world/BackgroundControler.hpp"
#include "world/EnemyControler.hpp"
#include "world/LevelData.hpp"
#include "world/PickupControler.hpp"
#include "world/PropsControler.hpp"

namespace kolva {

class ComponentRegistry;

/// The component of one world object (one of WORLD_PREFABS): the
/// scene of one level of the cycle with its parallax layers, props,
/// obstacles and two pickup layers, all records owned by it.
///
/// Activation (the game root shows the world) takes the current level's
/// record and speed from Game::GameData() (SetDataForLevel must have run),
/// lays the layers out and warms the pools: each gets as many objects as
/// it can have on screen at once in that level, so a running level creates
/// no object. The props pools are built on the first activation only. Deactivation empties the global timer (every
/// pending delayed event of the game is dropped) and takes every object out of play. Each step while IsMoving every
/// layer scrolls left by speed × PowerupSpeedBoost; after the steed's death only the creatures fly on. StartSpawning
/// runs four routines that spawn props, obstacles, apples and carrots after random delays of game time; they stop with
/// StopSpawning (or GameOver, StopGame) and with the deactivation.
class World final : public Component {
 public:
  KOLVA_COMPONENT(World, Component)

  /// Registers "World" for templates (data/game/README.md lists its fields:
  /// "level", "soundtrack", "m_TelemetryKey", the backgrounds and the layers).
  static void Register(ComponentRegistry& registry);

  /// Seconds of game time that two spawns subject to the spacing check
  /// (obstacles and carrots) are at least apart.
  static constexpr float SPAWN_SPACING = 0.2f;
  /// Seconds between the two obstacles of a double spawn.
  static constexpr float DOUBLE_SPAWN_DELAY = 0.25f;
  /// The pit's template name, and how far (world units, from its centre)
  /// no decoration stands beside one: half its picture and a margin.
  static constexpr const char* PIT_NAME = "Pit";
  static constexpr float PIT_CLEARANCE = 1.3f;

  // --- Config ----------------------------------------------------------------

  /// 1-based number of this world; the obstacles show sprite level − 1.
  int level = 1;
  EMusic soundtrack = EMusic::Quelstead;
  /// The current level's record, taken from GameData::WorldData on activation.
  std::shared_ptr<LevelData> levelData;
  /// Analytics event sent the first time a level of this world is completed.
  std::string m_TelemetryKey;

  // --- Scene objects -----------------------------------------------------------

  /// Parallax layers, moved in this order.
  std::vector<BackgroundControler> backgroundLayers;
  /// Static pictures, not driven by the world.
  Handle<SpriteRenderer> skyBackground;
  Handle<SpriteRenderer> groundBackground;
  PropsControler props;
  EnemyControler obstacles;
  /// Apples.
  PickupControler pickups;
  /// Carrots.
  PickupControler powerups;

  /// The world scrolls this step.
  bool IsMoving = false;
  /// Scrolling speed of the current level in world units per second.
  float speed = 7.5f;
  /// Factor on the scrolling speed: 1.35 while the steed's powerup lasts.
  float PowerupSpeedBoost = 1.0f;
  /// Seconds the creatures of the run take off the game clock where they
  /// read it (the raven's bob): 0 for a run as it is played; a run played
  /// again from its recording reads the clock of the run it replays.
  double RunClockShift = 0.0;

  float LevelLength() const { return levelData != nullptr ? levelData->LevelLength : 0.0f; }
  EMusic Soundtrack() const { return soundtrack; }
  bool IsSunMoonEnabled() const { return levelData != nullptr && levelData->SunCycle; }
  const std::string& TelemetryKey() const { return m_TelemetryKey; }

  /// Starts the four spawn routines with the delays of Game::GameData()
  /// read now. Only while the world object is active.
  void StartSpawning();
  /// Each stops every spawn routine; objects on screen stay.
  void StopSpawning();
  void GameOver();
  void StopGame();
  /// Clears props, obstacles, apples and carrots from the screen (in that
  /// order); the background strips stay.
  void Refresh();
  void RefreshObjects();

  /// Makes every object this world will use in any loop, while it is not
  /// shown: its props pools, its obstacle kinds (and the later loops' kinds,
  /// kept aside), each pool filled to the most it can have on screen
  /// (WarmPools). The gameplay state calls it for each world it makes, so
  /// the number of objects is what it will stay from the first level on
  /// and no level change makes one. Draws no random number; activation
  /// (OnEnable) then finds everything made.
  void WarmUp();

  /// One spawn at once on a layer (the developer panel uses these).
  void SpawnProp();
  void SpawnObstacle();
  void SpawnGryph();
  void SpawnRaven();
  void SpawnPickup();
  void SpawnPowerup();

  /// Hands every layer the engine's random source.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  /// Takes back the props that stand over a pit, once the step's spawns are in.
  void LateUpdate() override;

 private:
  /// Takes back every prop standing over a pit in play (see LateUpdate).
  void KeepDecorOffPits();
  /// One spawn routine: waits a random delay in [minDelay, maxDelay] of game
  /// time; with `safe`, holds back in steps of 0.1 s until SPAWN_SPACING has
  /// passed since the last such spawn; spawns; with `chanceForDouble`, may
  /// spawn once more DOUBLE_SPAWN_DELAY later; with `isLoop`, starts over.
  template <class T>
  Routine SpawnWithDelay(AObjectPoolControler<T>& controller, float minDelay, float maxDelay, bool safe, bool isLoop,
                         bool chanceForDouble);
  /// The props pools from the level's decorations, once per world object.
  void BuildProps(const LevelData& record);
  /// Whether the steed is dead, or there is none.
  static bool IsRunnerDead();
  /// Gives every pool of the props, obstacle and pickup layers as many
  /// objects as one of them can have on screen at once in this world in
  /// any loop (the props and pickups do not spawn faster in later loops;
  /// the obstacles do, and from loop 2 on are other kinds: the obstacle
  /// layer keeps those aside), so a running level never clones and no loop
  /// after the first makes a new object (see MostOnScreen).
  void WarmPools(const GameData& data);
  /// The most obstacles on screen at once in this world, over the loops.
  std::size_t MostObstaclesOnScreen(const GameData& data) const;
  /// The loops MostObstaclesOnScreen looks at (the busiest is the third or
  /// the fourth with the shipped tuning).
  static constexpr int LOOPS_WARMED = 12;
  /// The most objects spawned at most `spawnsPerSecond` that are on screen
  /// at once, each crossing `span` world units at `slowestSpeed` (capped at
  /// MOST_IN_A_POOL).
  static std::size_t MostOnScreen(float span, float slowestSpeed, float spawnsPerSecond);
  /// What a pool is never warmed beyond (a delay of 0 would ask for more).
  static constexpr std::size_t MOST_IN_A_POOL = 64;

  /// Game-clock time of the last spawn subject to the spacing check, shared
  /// by every routine of the world.
  double m_lastSpawn = 0.0;
  const WaitForSeconds wait01{0.1f};
  const WaitForSeconds wait025{DOUBLE_SPAWN_DELAY};
};

}  // namespace kolva
