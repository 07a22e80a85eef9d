/*
 * Checks how an EnemyControler sorts obstacle kinds into categories, spawns from one pool per
 * kind, moves what is in play and reuses objects between levels. AddObstacle gives a kind its data
 * entry and a pool with one inactive clone, and Init hands the layer the game data before
 * spawning. SpawnObject picks among the kinds, while SpawnObstacle, SpawnRaven and SpawnManticore
 * force a category. Objects leave play by passing xLastPosition or through DisableAll, and
 * ClearObstacles drops the kinds but keeps their objects.
 */
#include "world/EnemyControler.hpp"

#include <gtest/gtest.h>

#include <set>

#include "WorldTest.hpp"
#include "platform/render/Sprite.hpp"

namespace kolva::testing {
namespace {

class EnemyControlerTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    layer.Parent = &GetScene().CreateObject("Obstacles");
    layer.xSpawnPosition = 12.0f;
    layer.xLastPosition = -13.0f;
    layer.SetRandom(GetEngine().GetRandom());
  }
  // A layer with only `kind`, initialised.
  void Only(const ObstacleData& kind) {
    // Clearing first lets a test call this repeatedly, each time replacing the kind instead of
    // adding one.
    layer.ClearObstacles();
    layer.AddObstacle(kind);
    Data().SetDataForLevel(1, 1);
    layer.Init(Data());
  }
  static float X(const Handle<Obstacle>& o) { return o->GetTransform().GetPosition().x; }
  static float Y(const Handle<Obstacle>& o) { return o->GetTransform().GetPosition().y; }

  EnemyControler layer;
};

TEST_F(EnemyControlerTest, NormalisedPickWalksTheWeightsInOrder) {
  const std::vector<float> weights{0.2f, 0.2f, 0.6f};
  // The running sums are 0.2, 0.4 and 1.0, and each upper bound belongs to its own entry: 0.4
  // still picks 1, 0.41 picks 2. Past the total, the result is -1.
  const std::pair<float, int> cases[] = {{0.0f, 0},  {0.2f, 0}, {0.3f, 1},  {0.4f, 1},
                                         {0.41f, 2}, {1.0f, 2}, {1.01f, -1}};
  for (const auto& [r, expected] : cases) {
    EXPECT_EQ(EnemyControler::PickNormalised(weights, r, -1), expected) << r;
  }
}

TEST_F(EnemyControlerTest, KindsAreSortedByTheirTemplatesSoundEachWithOneFreeClone) {
  for (const char* name : {"Fence", "Raven", "Manticore", "Fence"}) {
    layer.AddObstacle(Kind(name, 0.25f, {0.0f}));
  }
  // Categories hold indices into the pools, in the order of adding. The second Fence gets an index
  // and a pool of its own, although its name is a duplicate.
  EXPECT_EQ(layer.m_Obstacles, (EnemyControler::Category{0, 3}));
  EXPECT_EQ(layer.m_Manticores, (EnemyControler::Category{2}));
  EXPECT_EQ(layer.m_Ravens, (EnemyControler::Category{1}));
  ASSERT_EQ(layer.objectPools.size(), 4u);
  for (const auto& pool : layer.objectPools) {
    ASSERT_EQ(pool.value.objects.size(), 1u);
    EXPECT_FALSE(pool.value.objects[0]->GetGameObject().IsActiveSelf());
  }
  ObstacleData empty;
  empty.name = ObstacleData::EMPTY_PREFAB;
  layer.AddObstacle(empty);  // reported and left out
  EXPECT_EQ(layer.data.size(), 4u);
}

TEST_F(EnemyControlerTest, HeightsAndBoundsFollowTheNumberOfEntries) {
  struct Case {
    std::vector<float> yPos;
    float yMin;  // NaN: the height itself
    float yMax;
  };
  // NaN marks the cases where both bounds equal the height drawn. It equals nothing, itself
  // included, so the checks below use std::isnan.
  const float same = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {{{1.0f, 3.0f}, 1.0f, 3.0f}, {{2.0f}, same, same}, {{0.0f, 2.0f, 4.0f}, same, same}};
  for (const Case& c : cases) {
    Only(Kind("Raven", 1.0f, c.yPos));
    std::set<float> heights;
    for (int i = 0; i < 30; ++i) {
      const Handle<Obstacle> raven = layer.SpawnObject();
      ASSERT_TRUE(raven);
      const float y = Y(raven);
      heights.insert(y);
      // Two entries are the ends of a range, and any height between them may come up. One or three
      // entries are a list, and the height must be one of them exactly.
      if (c.yPos.size() == 2) {
        EXPECT_GE(y, 1.0f);
        EXPECT_LE(y, 3.0f);
      } else {
        EXPECT_NE(std::find(c.yPos.begin(), c.yPos.end(), y), c.yPos.end()) << y;
      }
      EXPECT_FLOAT_EQ(raven->GetYMin(), std::isnan(c.yMin) ? y : c.yMin);
      EXPECT_FLOAT_EQ(raven->GetYMax(), std::isnan(c.yMax) ? y : c.yMax);
      EXPECT_FLOAT_EQ(X(raven), 12.0f);
      EXPECT_TRUE(raven->GetGameObject().IsActiveSelf());
    }
    EXPECT_EQ(heights.size() > 1, c.yPos.size() != 1) << c.yPos.size();
  }
}

TEST_F(EnemyControlerTest, SpeedFactorIsTheBaseSpeedTimesTheRandomFactorWhenAsked) {
  // Only runs SetDataForLevel and Init on this data, so the limits have to be set before it.
  Data().m_MinimumEnemySpeedMod = 0.8f;
  Data().m_MaximumEnemySpeedMod = 1.2f;
  ObstacleData kind = Kind("Fence", 1.0f, {-3.0f});
  kind.baseSpeed = 1.5f;
  for (const bool randomize : {true, false}) {
    kind.randomizeVelocity = randomize;
    Only(kind);
    for (int i = 0; i < 20; ++i) {
      const float factor = layer.SpawnObject()->SpeedMultiplier;
      // The range is 1.5 * 0.8 = 1.2 to 1.5 * 1.2 = 1.8. Without randomizing, the factor must be
      // the base speed exactly.
      if (randomize) {
        EXPECT_GE(factor, 1.2f);
        EXPECT_LE(factor, 1.8f);
      } else {
        EXPECT_EQ(factor, 1.5f);
      }
      // A forced spawn draws from the fixed range 0.9..1.1 instead.
      const float forced = layer.SpawnObstacle()->SpeedMultiplier;
      EXPECT_GE(forced, randomize ? 1.35f : 1.5f);
      EXPECT_LE(forced, randomize ? 1.65f : 1.5f);
    }
  }
}

TEST_F(EnemyControlerTest, AForcedSpawnOfAMissingCategorySpawnsNothing) {
  EXPECT_FALSE(layer.SpawnObject());  // no kind at all: an error line, no crash
  Only(Kind("Fence", 1.0f, {-3.0f}));
  // The layer now has a kind, but none in these two categories: a forced spawn returns an empty
  // handle and does not fall back on the Fence.
  EXPECT_FALSE(layer.SpawnRaven());
  EXPECT_FALSE(layer.SpawnManticore());
  EXPECT_TRUE(layer.SpawnObstacle());
}

TEST_F(EnemyControlerTest, APassingObstacleCreditsItsPointsOnlyWhileTheSteedLives) {
  TestRunner& runner = MakeRunner();
  Only(Kind("Fence", 1.0f, {-3.0f}));
  const Handle<Obstacle> fence = layer.SpawnObject();
  // With a speed factor of 1 this goes from 12 to -14, past the last position at -13.
  layer.MoveObjects(-26.0f);
  EXPECT_FALSE(fence->GetGameObject().IsActiveSelf());
  EXPECT_EQ(runner.credited, 3);
  runner.dead = true;
  layer.SpawnObject();
  layer.MoveObjects(-26.0f);
  EXPECT_EQ(runner.credited, 3);
  // Emptied rather than passed: nothing either.
  runner.dead = false;
  layer.SpawnObject();
  layer.DisableAll();
  EXPECT_EQ(runner.credited, 3);
  EXPECT_TRUE(layer.UsedObjects().empty());
}

TEST_F(EnemyControlerTest, AfterDeathCreaturesFlyOnWhileGroundObstaclesStay) {
  layer.AddObstacle(Kind("Fence", 1.0f, {-3.0f}));
  layer.AddObstacle(Kind("Manticore", 1.0f, {1.0f, 2.0f}));
  layer.Init(Data());
  const Handle<Obstacle> fence = layer.SpawnObstacle();
  const Handle<Obstacle> manticore = layer.SpawnManticore();
  // The fence must not move at all. For the manticore only the direction is checked, not the
  // distance.
  layer.MoveObjectsAfterDeath(-1.0f);
  EXPECT_FLOAT_EQ(X(fence), 12.0f);
  EXPECT_LT(X(manticore), 12.0f);
}

TEST_F(EnemyControlerTest, AnObstacleShowsTheSpriteOfItsWorld) {
  Only(Kind("Fence", 1.0f, {-3.0f}));
  for (const auto& [level, sprite] :
       std::vector<std::pair<int, const char*>>{{2, "ground"}, {0, "fence"}, {7, "ground"}}) {
    // Set before the spawn, which is when the sprite has to match. The order 2, 0, 7 changes the
    // sprite both ways, so a reused fence still showing its previous one would fail.
    layer.Level = level;
    const Handle<Obstacle> fence = layer.SpawnObject();
    EXPECT_EQ(fence->m_spriteRenderer->GetSprite()->GetName(), sprite) << level;
    // Ground obstacles stand where the data says, relative to the layer.
    EXPECT_EQ(fence->GetTransform().GetLocalPosition(), Vec2(12.0f, -3.0f));
    layer.DisableAll();
  }
}

TEST_F(EnemyControlerTest, ClearedKindsKeepTheirObjectsForTheNextLevel) {
  layer.AddObstacle(Kind("Fence", 1.0f, {-3.0f}));
  layer.AddObstacle(Kind("Raven", 1.0f, {1.0f}));
  layer.Init(Data());
  const auto spawnThreeOfEach = [this] {
    for (int i = 0; i < 3; ++i) {
      layer.SpawnRaven();
      layer.SpawnObstacle();
    }
  };
  spawnThreeOfEach();
  // Taken with three of each kind in play; any clone made later on top of these would raise the
  // count.
  const std::size_t objects = GetScene().GetObjectCount();
  layer.ClearObstacles();
  EXPECT_TRUE(layer.objectPools.empty());
  EXPECT_TRUE(layer.data.empty());
  EXPECT_TRUE(layer.m_Ravens.empty());
  // The kinds return in the other order, so the raven's index goes from 1 to 0. An index left over
  // from before the clearing would name the Fence.
  layer.AddObstacle(Kind("Raven", 1.0f, {1.0f}));
  layer.AddObstacle(Kind("Fence", 1.0f, {-3.0f}));
  layer.Init(Data());
  EXPECT_EQ(GetScene().GetObjectCount(), objects);
  EXPECT_EQ(layer.m_Ravens, (EnemyControler::Category{0}));
  for (const auto& pool : layer.objectPools) {
    ASSERT_EQ(pool.value.objects.size(), 1u) << "each kind starts with one free object, a kept one";
    EXPECT_FALSE(pool.value.objects[0]->GetGameObject().IsActiveSelf());
  }
  // A pool whose objects are all in play takes a kept one before it clones.
  spawnThreeOfEach();
  EXPECT_EQ(GetScene().GetObjectCount(), objects);
}

TEST_F(EnemyControlerTest, ATemplateTwoKindsShareMakesNoNewObjectsAtEveryActivation) {
  // Two kinds of raven at two heights, as the later worlds have them.
  const auto activate = [this] {
    layer.ClearObstacles();
    layer.AddObstacle(Kind("Fence", 0.5f, {-3.0f}));
    layer.AddObstacle(Kind("Raven", 0.25f, {-0.5f}));
    // Both raven pools draw on the same kept objects. After Prewarm(6) there are twelve, and each
    // pool must end with six: if one took more, the other would have to clone.
    layer.AddObstacle(Kind("Raven", 0.25f, {0.5f}));
    layer.Init(Data());
    layer.Prewarm(6);
  };
  activate();
  // Only the first activation may create objects. Ten more follow, so even one extra object per
  // activation would show.
  const std::size_t objects = GetScene().GetObjectCount();
  for (int level = 0; level < 10; ++level) {
    SCOPED_TRACE(level);
    activate();
    EXPECT_EQ(GetScene().GetObjectCount(), objects);
    for (const auto& pool : layer.objectPools) {
      EXPECT_EQ(pool.value.Count(), 6u);
    }
  }
}

}  // namespace
}  // namespace kolva::testing
