/*
 * Runs a world step by step on the game clock and checks how it lays itself out, scrolls, spawns,
 * pauses and shuts down. A test usually changes GameData, shows the world, turns on movement or
 * spawning, runs some steps and then looks at positions and used lists. The changes come before
 * the world is shown, because activation reads the level and the speed. Movement and spawning are
 * switched on separately, so a test can have spawns that stay where they appear.
 */
#include "world/World.hpp"

#include <gtest/gtest.h>

#include "WorldTest.hpp"
#include "core/Game.hpp"
#include "core/GlobalTimer.hpp"
#include "core/PrefabDatabase.hpp"
#include "platform/io/LogCapture.hpp"
#include "platform/render/Sprite.hpp"

namespace kolva::testing {
namespace {

class WorldBehaviourTest : public WorldTest {
 protected:
  // Every spawn routine waits `delay` (obstacles) or far longer (the others).
  void FixDelays(float obstacle, float carrot = 1000.0f) {
    GameData& d = Data();
    // With the minimum equal to the maximum, the delay has just one possible value. A delay of
    // 1000 s lies beyond the end of these runs, which keeps that layer quiet.
    d.m_MinimumObstacleDelay = d.m_MaximumObstacleDelay = obstacle;
    d.m_MinimumCarrotDelay = d.m_MaximumCarrotDelay = carrot;
    d.m_MinimumPropDelay = d.m_MaximumPropDelay = 1000.0f;
    d.m_MinimumAppleDelay = d.m_MaximumAppleDelay = 1000.0f;
  }
  // Game-clock times (from now) at which `count()` grew, over `seconds`.
  template <class Count>
  std::vector<double> SpawnTimes(float seconds, Count count) {
    const double start = GetClock().GetTime();
    std::vector<double> times;
    std::size_t last = count();
    // One pass is one step of a sixtieth of a second, so 0.6 s makes 36 passes.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      RunSteps(1);
      // Adds one time for each new object, so two in the same step give two equal times. `last`
      // does not go down: after objects leave play, new ones are noticed only once the count
      // passes its old top.
      for (std::size_t now = count(); last < now; ++last) {
        times.push_back(GetClock().GetTime() - start);
      }
    }
    return times;
  }
  template <class T>
  static float X(const Handle<T>& h) {
    return h->GetTransform().GetPosition().x;
  }
  static std::size_t InPlay(const EnemyControler& layer) { return layer.UsedObjects().size(); }
};

TEST_F(WorldBehaviourTest, ActivationTakesTheLevelAndLaysEveryLayerOut) {
  Data().m_WorldSpeed = 9.0f;
  World& world = ShowWorld();
  // Compares pointers: the world shares the current level record and holds no copy.
  EXPECT_EQ(world.levelData, Data().WorldData);
  EXPECT_FLOAT_EQ(world.speed, 9.0f);
  EXPECT_FLOAT_EQ(world.LevelLength(), 60.0f);
  EXPECT_TRUE(world.IsSunMoonEnabled());
  EXPECT_EQ(world.TelemetryKey(), "test_completed");
  // The strip of three ground tiles (4 wide) from its first position.
  const auto tiles = world.backgroundLayers[0].UsedObjects();
  ASSERT_EQ(tiles.size(), 3u);
  EXPECT_EQ(tiles[0]->GetTransform().GetLocalPosition(), Vec2(-8.0f, 1.0f));
  // Each tile starts one width less an overlap of 0.05 after the one before: -8, then -4.05, then
  // -0.1.
  EXPECT_NEAR(X(tiles[1]), -8.0f + 4.0f - 0.05f, 1e-4f);
  EXPECT_NEAR(X(tiles[2]), -8.0f + 2 * (4.0f - 0.05f), 1e-4f);
  EXPECT_EQ(world.backgroundLayers[1].UsedObjects().size(), 1u);
  // Two prop pools of two clones, one prop on its way at once.
  ASSERT_EQ(world.props.objectPools.size(), 2u);
  EXPECT_EQ(world.props.UsedObjects().size(), 1u);
  EXPECT_FLOAT_EQ(X(world.props.UsedObjects()[0]), 12.0f);
  // The level's three kinds, and the world's sprite index.
  EXPECT_EQ(world.obstacles.data.size(), 3u);
  // The category holds indices into `data`; the Manticore was added second, so its index is 1.
  EXPECT_EQ(world.obstacles.m_Manticores, (EnemyControler::Category{1}));
  EXPECT_EQ(world.obstacles.Level, 0);
  EXPECT_FALSE(world.IsMoving);
}

TEST_F(WorldBehaviourTest, AWorldShownBeforeALevelIsSetTakesTheFirstLevel) {
  // Has to exist before the activation that logs the error.
  LogCapture log;
  GameObject& object = Make("TestWorld");
  object.SetActive(true);
  World& world = *object.GetComponent<World>();
  EXPECT_EQ(world.levelData.get(), &Data().Worlds[0]);
  EXPECT_EQ(world.obstacles.data.size(), 3u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "was shown before the level's data was set"));
}

TEST_F(WorldBehaviourTest, TheRootsWorldIsTheOneItSwappedInWithItsLevelLength) {
  Data().Worlds[0].LevelLength = 42.0f;
  Data().SetDataForLevel(1, 1);
  EXPECT_EQ(Game::World(), nullptr);  // no live instance of the current world yet
  Game::Instance()->SwapWorld(EPrefab::World1Object);
  World* first = Game::World();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, Game::Prefabs().GetInstanceComponent<World>(EPrefab::World1Object));
  EXPECT_TRUE(first->GetGameObject().IsActiveSelf());
  EXPECT_FLOAT_EQ(Game::LevelLength(), 42.0f);

  Game::Instance()->SwapWorld(EPrefab::World2Object);
  ASSERT_NE(Game::World(), nullptr);
  // Both prefab entries use the same template, so only the address tells the two worlds apart.
  EXPECT_NE(Game::World(), first);
  EXPECT_EQ(Game::World(), Game::Prefabs().GetInstanceComponent<World>(EPrefab::World2Object));
  // The earlier world is switched off, not destroyed, so `first` may still be used here.
  EXPECT_FALSE(first->GetGameObject().IsActiveSelf());
}

TEST_F(WorldBehaviourTest, PropPoolsAreBuiltOnTheFirstActivationOnly) {
  World& world = ShowWorld();
  const auto firstPool = world.props.objectPools[0].value.prefabs.size();
  LevelData other = Data().Worlds[0];
  // Decors is a shared pointer, and the copy above still points to the first level's list. A new
  // list is needed: adding to the old one would change level 1 as well.
  other.Decors = std::make_shared<LevelData::DecorList>(LevelData::DecorList{{"", "carrot", 1.0f}});
  Data().Worlds.push_back(other);
  Data().SetDataForLevel(2, 1);
  // Off and on again gives a second activation, now with level 2 and its single carrot decor. The
  // two pools of the first activation have to remain.
  world.GetGameObject().SetActive(false);
  world.GetGameObject().SetActive(true);
  ASSERT_EQ(world.props.objectPools.size(), 2u);
  EXPECT_EQ(world.props.objectPools[0].value.prefabs.size(), firstPool);
  EXPECT_EQ(world.props.objectPools[1].name, "apple");
}

TEST_F(WorldBehaviourTest, EveryLayerScrollsByItsFactorAndThePowerupBoost) {
  World& world = ShowWorld();
  world.IsMoving = true;
  // A speed of 7.5 units a second is 0.125 a step. With a boost of 1.35 that is 0.16875, of which
  // the ground strip moves half and the cloud a quarter, about 0.042.
  const float step = 7.5f / 60.0f;
  for (const float boost : {1.0f, 1.35f}) {
    world.PowerupSpeedBoost = boost;
    const Handle<Obstacle> fence = world.obstacles.SpawnObstacle();
    const Handle<Pickup> apple = world.pickups.SpawnObject();
    const Handle<Pickup> carrot = world.powerups.SpawnObject();
    const Handle<SpriteRenderer> prop = world.props.SpawnObject();
    const Handle<SpriteRenderer> tile = world.backgroundLayers[0].UsedObjects()[0];
    const Handle<SpriteRenderer> cloud = world.backgroundLayers[1].UsedObjects()[0];
    // The order here has to match `after` and `factors`, since the loop compares them by index.
    const float before[] = {X(fence), X(apple), X(carrot), X(prop), X(tile), X(cloud)};
    RunSteps(1);
    const float after[] = {X(fence), X(apple), X(carrot), X(prop), X(tile), X(cloud)};
    const float factors[] = {1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0.25f};
    for (int i = 0; i < 6; ++i) {
      EXPECT_NEAR(before[i] - after[i], step * boost * factors[i], 1e-4f) << "boost " << boost << " layer " << i;
    }
  }
}

TEST_F(WorldBehaviourTest, ObstaclesSpawnAfterTheirDelayAndADoubleSpawnFollowsAQuarterSecondLater) {
  FixDelays(1.0f);
  for (const float chance : {0.0f, 1.0f}) {
    Data().m_doubleSpawnChance = chance;
    World& world = ShowWorld();
    world.StartSpawning();
    const auto times = SpawnTimes(3.3f, [&] { return InPlay(world.obstacles); });
    // The next delay runs from the last spawn, doubles included. With chance 1 that gives 1.0, a
    // double at 1.25, one second more to 2.25 and its double at 2.5; the next, at 3.5, lies
    // outside the 3.3 s.
    const std::vector<double> expected =
        chance == 0.0f ? std::vector<double>{1.0, 2.0, 3.0} : std::vector<double>{1.0, 1.25, 2.25, 2.5};
    ASSERT_EQ(times.size(), expected.size()) << chance;
    for (std::size_t i = 0; i < times.size(); ++i) {
      // One and a half steps of tolerance, because a spawn can show only at the end of a step.
      EXPECT_NEAR(times[i], expected[i], 1.5 / 60.0) << chance << " #" << i;
    }
    // Ends this world's routines before the next round shows another world.
    world.GetGameObject().SetActive(false);
  }
}

TEST_F(WorldBehaviourTest, ACarrotDueJustAfterAnObstacleIsHeldBackInTenthsOfASecond) {
  FixDelays(1.0f, 1.05f);
  Data().m_doubleSpawnChance = 0.0f;
  World& world = ShowWorld();
  world.StartSpawning();
  double obstacle = -1.0;
  double carrot = -1.0;
  // At most 1.5 s, and it stops as soon as the carrot is there.
  for (int i = 0; i < 90 && carrot < 0.0; ++i) {
    const std::size_t obstacles = InPlay(world.obstacles);
    const std::size_t carrots = world.powerups.UsedObjects().size();
    RunSteps(1);
    if (InPlay(world.obstacles) > obstacles) {
      obstacle = GetClock().GetTime();
    }
    if (world.powerups.UsedObjects().size() > carrots) {
      carrot = GetClock().GetTime();
    }
  }
  ASSERT_GT(obstacle, 0.0);
  ASSERT_GT(carrot, 0.0);
  // The carrot needs 0.2 s after the obstacle. With the obstacle at 1.0, the tries at 1.05 and
  // 1.15 come too early, and the one at 1.25 succeeds.
  EXPECT_GE(carrot - obstacle, 0.2 - 1e-6);
  EXPECT_NEAR(carrot, 1.25, 1.5 / 60.0);  // woke at 1.05, then held at 1.15
}

TEST_F(WorldBehaviourTest, PauseFreezesScrollingSpawningAndTheSpacingCheck) {
  FixDelays(1.0f);
  World& world = ShowWorld();
  world.IsMoving = true;
  world.StartSpawning();
  // Half of the one-second delay passes before the pause.
  RunSteps(30);
  const Handle<SpriteRenderer> tile = world.backgroundLayers[0].UsedObjects()[0];
  const float x = X(tile);
  GetClock().SetTimeScale(0.0f);
  RunSteps(600);
  // Compared exactly, since a paused strip may not shift even by a rounding error.
  EXPECT_EQ(X(tile), x);
  EXPECT_EQ(InPlay(world.obstacles), 0u);
  GetClock().SetTimeScale(1.0f);
  // The game clock stood still for the 10 s of pause: the spawn is 0.5 s on.
  const auto times = SpawnTimes(0.6f, [&] { return InPlay(world.obstacles); });
  ASSERT_EQ(times.size(), 1u);
  EXPECT_NEAR(times[0], 0.5, 1.5 / 60.0);
}

TEST_F(WorldBehaviourTest, AfterDeathOnlyTheCreaturesFlyOn) {
  // Made before the world is shown, so that the world can find its steed.
  MakeRunner().dead = true;
  World& world = ShowWorld();
  const Handle<Obstacle> fence = world.obstacles.SpawnObstacle();
  const Handle<Obstacle> raven = world.obstacles.SpawnRaven();
  const Handle<SpriteRenderer> tile = world.backgroundLayers[0].UsedObjects()[0];
  const float tileX = X(tile);
  RunSteps(60);
  EXPECT_FLOAT_EQ(X(fence), 12.0f);
  EXPECT_FLOAT_EQ(X(tile), tileX);
  // IsMoving was never set, so the raven moves only because the steed is dead. The bound of 7 is a
  // little less than the 7.5 units that the world speed gives in this one second.
  EXPECT_LT(X(raven), 12.0f - 7.0f);
}

TEST_F(WorldBehaviourTest, NothingMovesWhileStandingWithTheSteedAlive) {
  // Differs from the test above in that the steed is alive: standing still is not enough to let
  // the creatures fly.
  MakeRunner();
  World& world = ShowWorld();
  const Handle<Obstacle> raven = world.obstacles.SpawnRaven();
  RunSteps(30);
  EXPECT_FLOAT_EQ(X(raven), 12.0f);
}

TEST_F(WorldBehaviourTest, RefreshClearsEverythingButTheStrips) {
  World& world = ShowWorld();
  world.obstacles.SpawnObstacle();
  world.pickups.SpawnObject();
  world.powerups.SpawnObject();
  world.Refresh();
  // Includes the prop that activation itself had put in play.
  EXPECT_TRUE(world.props.UsedObjects().empty());
  EXPECT_TRUE(world.obstacles.UsedObjects().empty());
  EXPECT_TRUE(world.pickups.UsedObjects().empty());
  EXPECT_TRUE(world.powerups.UsedObjects().empty());
  EXPECT_EQ(world.backgroundLayers[0].UsedObjects().size(), 3u);
  EXPECT_TRUE(world.backgroundLayers[0].UsedObjects()[0]->GetGameObject().IsActiveSelf());
}

TEST_F(WorldBehaviourTest, DeactivationDropsEveryPendingTimerEventAndEmptiesTheLayers) {
  World& world = ShowWorld();
  int fired = 0;
  // These events have nothing to do with the world; switching it off still drops them, because it
  // clears the whole timer.
  Game::GlobalTimer().NewDelayedEvent([&fired] { ++fired; }, 0.5f, false);
  Game::GlobalTimer().NewDelayedEvent([&fired] { ++fired; }, 1.0f, true);
  world.StartSpawning();
  world.obstacles.SpawnObstacle();
  world.GetGameObject().SetActive(false);
  EXPECT_TRUE(Game::GlobalTimer().GetEvents().empty());
  // Two seconds, longer than both delays, so an event that had survived would have fired by now.
  RunSteps(120);
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(world.obstacles.UsedObjects().empty());
  EXPECT_TRUE(world.backgroundLayers[0].UsedObjects().empty());
  // Shown again, the strip is laid out afresh in the same order.
  world.GetGameObject().SetActive(true);
  EXPECT_EQ(world.backgroundLayers[0].UsedObjects()[0]->GetTransform().GetLocalPosition(), Vec2(-8.0f, 1.0f));
}

TEST_F(WorldBehaviourTest, ALevelAtItsDensestMakesNoObjectOnceShown) {
  GameData& d = Data();
  // Delays this short, with a double after every obstacle, ask more of the pools than the other
  // tests do.
  d.m_MinimumObstacleDelay = d.m_MaximumObstacleDelay = 0.25f;
  d.m_MinimumCarrotDelay = d.m_MaximumCarrotDelay = 0.3f;
  d.m_MinimumPropDelay = d.m_MaximumPropDelay = 0.3f;
  d.m_MinimumAppleDelay = d.m_MaximumAppleDelay = 0.3f;
  d.m_doubleSpawnChance = 1.0f;
  World& world = ShowWorld();
  // Counted after activation, which may still create objects. From here on the pools have to
  // manage with what they hold, reusing what has left play.
  const std::size_t objects = GetScene().GetObjectCount();
  world.IsMoving = true;
  world.StartSpawning();
  RunSeconds(30.0f);
  // Proves that the level really was busy; without spawns the count below would stay equal too.
  EXPECT_GT(InPlay(world.obstacles), 4u);
  EXPECT_EQ(GetScene().GetObjectCount(), objects);
}

TEST_F(WorldBehaviourTest, StopSpawningEndsTheRoutinesAndLeavesTheObjects) {
  FixDelays(0.5f);
  World& world = ShowWorld();
  world.IsMoving = true;
  world.StartSpawning();
  // About 0.67 s: past the first spawn at 0.5 and before the next at 1.0.
  RunSteps(40);
  ASSERT_EQ(InPlay(world.obstacles), 1u);
  world.StopSpawning();
  // Two more seconds would bring several new spawns if the routine still ran. At world speed the
  // first obstacle gets from 12 to about -4, so it is still in play and counted.
  RunSteps(120);
  EXPECT_EQ(InPlay(world.obstacles), 1u);
}

}  // namespace
}  // namespace kolva::testing
