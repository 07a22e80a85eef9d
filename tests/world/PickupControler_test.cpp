/*
 * Checks how the pickup layer places its objects, retires them and hands them out again. The
 * fixture drives the layer directly, with one apple pool and no World component around it, so a
 * pickup moves only when a test calls MoveObjects.
 */
#include "world/PickupControler.hpp"

#include <gtest/gtest.h>

#include "WorldTest.hpp"
#include "platform/io/LogCapture.hpp"

namespace kolva::testing {
namespace {

class PickupControlerTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    apples.Parent = &GetScene().CreateObject("Pickups");
    apples.xSpawnPosition = 12.0f;
    apples.xLastPosition = -13.0f;
    apples.SetRandom(GetEngine().GetRandom());
    apples.AddNewPool(Library().GetRef("Apple"), 1.0f, false, false);
  }
  PickupControler apples;
};

TEST_F(PickupControlerTest, PickupsAppearAtOneOfTheHeightsOnTheSpawnLine) {
  apples.yPos = {1.0f, 2.5f};
  bool seen[2] = {false, false};
  // If both heights are equally likely, 40 draws miss one of them about twice in 2^40 runs.
  for (int i = 0; i < 40; ++i) {
    const Handle<Pickup> apple = apples.SpawnObject();
    ASSERT_TRUE(apple);
    const Vec2 p = apple->GetTransform().GetPosition();
    EXPECT_FLOAT_EQ(p.x, 12.0f);
    ASSERT_TRUE(p.y == 1.0f || p.y == 2.5f) << p.y;
    seen[p.y == 2.5f ? 1 : 0] = true;
    EXPECT_TRUE(apple->GetGameObject().IsActiveSelf());
  }
  EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(PickupControlerTest, WithoutHeightsPickupsAppearAtZero) {
  const Handle<Pickup> apple = apples.SpawnObject();
  ASSERT_TRUE(apple);
  EXPECT_EQ(apple->GetTransform().GetPosition(), Vec2(12.0f, 0.0f));
}

TEST_F(PickupControlerTest, ACollectedAppleStaysOutOfUseUntilItPassesTheLine) {
  const Handle<Pickup> apple = apples.SpawnObject();
  ASSERT_TRUE(apple);
  apple->OnPickup();
  EXPECT_FALSE(apple->GetGameObject().IsActiveSelf());
  // The collected apple is inactive but still counts as used, so the pool has to supply another
  // object.
  const Handle<Pickup> second = apples.SpawnObject();
  EXPECT_FALSE(second == apple);
  // The moves add up to -30: from 12 to -8, short of the line at -13, then to -18, past it.
  apples.MoveObjects(-20.0f);
  apples.MoveObjects(-10.0f);
  EXPECT_EQ(apples.objectPools[0].value.objects.size(), 2u);
  EXPECT_TRUE(apples.UsedObjects().empty());
}

}  // namespace
}  // namespace kolva::testing
