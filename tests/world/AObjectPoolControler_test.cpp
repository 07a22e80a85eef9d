/*
 * Checks the pooling base shared by scrolling layers: choosing a pool by weight, moving objects,
 * recycling them past a line on the left and spawning them at a line on the right. Objects travel
 * between a pool's free list, `objects`, and its list of those in play, `usedObjects`. The tests
 * often fill these lists by hand and then read both. Parent, lines and random source are set
 * before any layer call.
 */
#include "world/AObjectPoolControler.hpp"

#include <gtest/gtest.h>

#include "WorldTest.hpp"
#include "world/RandomArrayExtension.hpp"

namespace kolva::testing {
namespace {

// Adds nothing, so the tests see the behaviour of the base class itself.
class PlainLayer final : public AObjectPoolControler<SpriteRenderer> {};

class AObjectPoolControlerTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    layer.Parent = &GetScene().CreateObject("Layer");
    layer.xSpawnPosition = 12.0f;
    layer.xLastPosition = -13.0f;
    layer.SetRandom(GetEngine().GetRandom());
  }
  // An object in play at (x, y) in a pool of its own.
  SpriteRenderer& InPlay(float x, float y = 1.0f) {
    GameObject& object = GetScene().CreateObject("Tile", layer.Parent.Get());
    object.GetTransform().SetPosition({x, y});
    auto& renderer = object.AddComponent<SpriteRenderer>();
    // Every call appends a new pool, so pool indices follow the order of the calls. The returned
    // reference stays usable when the vector grows, because the renderer lives in the scene and
    // not in the pool.
    layer.objectPools.emplace_back().value.usedObjects.push_back(renderer);
    return renderer;
  }
  static float X(const SpriteRenderer& r) { return r.GetTransform().GetPosition().x; }

  PlainLayer layer;
};

TEST_F(AObjectPoolControlerTest, WeightedPickIsNotNormalisedAndFallsBackToTheFirstPool) {
  struct Case {
    std::vector<float> weights;
    float r;
    std::size_t expected;
  };
  // The weights are summed in order and the first sum that reaches r wins, bounds included. For
  // {0.3, 0.3} the sums are 0.3 and 0.6: 0.2 picks pool 0, 0.5 picks pool 1, and 0.9 lies beyond
  // both and falls back to pool 0. For {0.8, 0.8} the second sum is 1.6, so r = 1 still picks pool
  // 1.
  const Case cases[] = {
      {{0.3f, 0.3f}, 0.2f, 0},  {{0.3f, 0.3f}, 0.5f, 1}, {{0.3f, 0.3f}, 0.9f, 0},  {{0.8f, 0.8f}, 0.8f, 0},
      {{0.8f, 0.8f}, 0.81f, 1}, {{0.8f, 0.8f}, 1.0f, 1}, {{0.5f, 0.3f}, 0.85f, 0},
  };
  for (const Case& c : cases) {
    std::vector<PlainLayer::PoolEntry> pools(c.weights.size());
    for (std::size_t i = 0; i < pools.size(); ++i) {
      pools[i].probability = c.weights[i];
    }
    EXPECT_EQ(PlainLayer::PickPool(pools, c.r), c.expected) << c.weights[0] << "/" << c.weights[1] << " r=" << c.r;
  }
}

TEST_F(AObjectPoolControlerTest, ObjectsRecycleOnlyOnceStrictlyLeftOfTheLine) {
  SpriteRenderer& onLine = InPlay(-13.0f);
  SpriteRenderer& justLeft = InPlay(-13.001f);
  // Neighbours in one pool crossing in the same step all go.
  SpriteRenderer& a = InPlay(-14.0f);
  GameObject& bObject = GetScene().CreateObject("B", layer.Parent.Get());
  bObject.GetTransform().SetPosition({-15.0f, 0.0f});
  auto& b = bObject.AddComponent<SpriteRenderer>();
  // Joins the pool of `a`, at index 2. Both leave in one pass, so removing the first must not make
  // the loop skip the second.
  layer.objectPools.back().value.usedObjects.push_back(b);

  layer.CheckPositions();
  EXPECT_TRUE(onLine.GetGameObject().IsActiveSelf());
  EXPECT_EQ(layer.objectPools[0].value.UsedObjects().size(), 1u);
  for (SpriteRenderer* gone : {&justLeft, &a, &b}) {
    EXPECT_FALSE(gone->GetGameObject().IsActiveSelf());
  }
  EXPECT_TRUE(layer.objectPools[1].value.UsedObjects().empty());
  EXPECT_EQ(layer.objectPools[1].value.objects.size(), 1u);
  EXPECT_TRUE(layer.objectPools[2].value.UsedObjects().empty());
  EXPECT_EQ(layer.objectPools[2].value.objects.size(), 2u);
}

TEST_F(AObjectPoolControlerTest, MoveShiftsByTheDepthFactorAlongXOnly) {
  layer.speedMultiplier = 0.5f;
  SpriteRenderer& tile = InPlay(2.0f, 1.5f);
  layer.MoveObjects(-0.5f);
  // -0.5 × 0.5 is a shift of -0.25, which takes 2.0 to 1.75.
  EXPECT_FLOAT_EQ(X(tile), 1.75f);
  EXPECT_FLOAT_EQ(tile.GetTransform().GetPosition().y, 1.5f);
}

TEST_F(AObjectPoolControlerTest, SpawnActivatesAtTheSpawnLineKeepingItsHeight) {
  layer.AddNewPool(Library().GetRef("Prop"), 1.0f, true, false);
  GameObject& clone = layer.objectPools[0].value.objects[0]->GetGameObject();
  // The x value is deliberately far from the spawn line: spawning replaces it with 12, while the
  // height of 2.5 has to survive.
  clone.GetTransform().SetPosition({-40.0f, 2.5f});
  const Handle<SpriteRenderer> spawned = layer.SpawnObject();
  ASSERT_TRUE(spawned);
  // The free clone itself is handed out, not a new object.
  EXPECT_EQ(&spawned->GetGameObject(), &clone);
  EXPECT_TRUE(clone.IsActiveSelf());
  EXPECT_EQ(clone.GetTransform().GetPosition(), Vec2(12.0f, 2.5f));
  EXPECT_EQ(layer.UsedObjects().size(), 1u);
}

TEST_F(AObjectPoolControlerTest, InitActivatesWhatIsInPlayAndDisableAllReturnsIt) {
  SpriteRenderer& tile = InPlay(0.0f);
  // Switched off by hand first, so that the check after Init proves Init turned it on.
  tile.GetGameObject().SetActive(false);
  layer.Init(Data());
  EXPECT_TRUE(tile.GetGameObject().IsActiveSelf());
  EXPECT_EQ(layer.objectPools[0].value.GetParent(), layer.Parent.Get());
  layer.DisableAll();
  EXPECT_FALSE(tile.GetGameObject().IsActiveSelf());
  EXPECT_TRUE(layer.UsedObjects().empty());
  EXPECT_EQ(layer.objectPools[0].value.objects.size(), 1u);
}

TEST_F(AObjectPoolControlerTest, RandomElementOfAnEmptyListIsTheDefault) {
  EXPECT_EQ(RandomArrayExtension::GetRandomElement(std::vector<float>{}, GetEngine().GetRandom()), 0.0f);
  // With a single element the result does not depend on the draw.
  EXPECT_EQ(RandomArrayExtension::GetRandomElement(std::vector<float>{4.0f}, GetEngine().GetRandom()), 4.0f);
}

}  // namespace
}  // namespace kolva::testing
