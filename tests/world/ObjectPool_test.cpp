/*
 * Takes objects from an ObjectPool of sprite renderers and gives them back, watching which list
 * holds each handle. Free objects stand in `objects`, those given out in UsedObjects(), and the
 * templates to clone in `prefabs`. A request moves a free object to the used list and clones a
 * template only when none is free, which shows as a higher object count in the scene.
 */
#include "world/ObjectPool.hpp"

#include <gtest/gtest.h>

#include "WorldTest.hpp"

namespace kolva::testing {
namespace {

class ObjectPoolTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The parent is set before any template is added, so that clones are placed under it.
    pool.SetParent(&GetScene().CreateObject("Layer"));
  }
  static std::string NameOf(const Handle<SpriteRenderer>& handle) {
    return handle ? handle->GetGameObject().GetName() : "none";
  }
  std::size_t Objects() { return GetScene().GetObjectCount(); }

  ObjectPool<SpriteRenderer> pool;
};

TEST_F(ObjectPoolTest, RandomTakesAFreeObjectBeforeItClones) {
  // The first flag asks for a clone at once, the second puts that clone in use: this makes two
  // free objects.
  pool.AddNewPrefab(Library().GetRef("Prop"), true, false);
  pool.AddNewPrefab(Library().GetRef("Prop"), true, false);
  const std::size_t before = Objects();
  const Handle<SpriteRenderer> first = pool.GetRandomObject(GetEngine().GetRandom());
  const Handle<SpriteRenderer> second = pool.GetRandomObject(GetEngine().GetRandom());
  EXPECT_EQ(Objects(), before);
  EXPECT_TRUE(pool.IsAllUsed());
  EXPECT_FALSE(first == second);
  // Both free objects are taken by now, so this call has to clone.
  const Handle<SpriteRenderer> third = pool.GetRandomObject(GetEngine().GetRandom());
  EXPECT_EQ(Objects(), before + 1);
  ASSERT_TRUE(third);
  EXPECT_EQ(third->GetGameObject().GetParent(), pool.GetParent());
  EXPECT_FALSE(third->GetGameObject().IsActiveSelf());  // as its template
  EXPECT_EQ(pool.UsedObjects().size(), 3u);
  EXPECT_TRUE(pool.UsedObjects()[2] == third);
}

TEST_F(ObjectPoolTest, NothingToGiveYieldsNoneAndChangesNothing) {
  const std::size_t before = Objects();
  EXPECT_FALSE(pool.GetRandomObject(GetEngine().GetRandom()));
  EXPECT_FALSE(pool.GetFirstObject());
  EXPECT_TRUE(pool.UsedObjects().empty());
  EXPECT_EQ(Objects(), before);
}

TEST_F(ObjectPoolTest, FirstObjectClonesTheTemplatesInTurn) {
  for (const char* name : {"Prop", "Apple", "Carrot"}) {
    pool.AddNewPrefab(Library().GetRef(name), false, false);
  }
  std::vector<std::string> names;
  names.reserve(4);
  for (int i = 0; i < 4; ++i) {
    names.push_back(NameOf(pool.GetFirstObject()));
  }
  // No clones were made in advance, so each of the four calls clones, and the fourth starts again
  // at the first template.
  EXPECT_EQ(names, (std::vector<std::string>{"Prop", "Apple", "Carrot", "Prop"}));
  // A free object comes first, taken from the front.
  pool.ReturnObject(pool.UsedObjects()[1]);
  // The first return shortened the used list, so index 1 now means another object. Apple went back
  // first and is at the front of the free list.
  pool.ReturnObject(pool.UsedObjects()[1]);
  EXPECT_EQ(NameOf(pool.GetFirstObject()), "Apple");
}

TEST_F(ObjectPoolTest, ReturnKeepsAnObjectInOneListOnce) {
  const Handle<SpriteRenderer> used = pool.SpawnNewPrefab(Library().GetRef("Prop"), true, true);
  const Handle<SpriteRenderer> free = pool.SpawnNewPrefab(Library().GetRef("Prop"), true, false);
  ASSERT_TRUE(used && free);
  // Without a clone there is no handle to return, yet the template is added, which makes three.
  EXPECT_FALSE(pool.SpawnNewPrefab(Library().GetRef("Prop"), false, false));
  EXPECT_EQ(pool.prefabs.size(), 3u);

  pool.ReturnObject(free);  // not in use: nothing changes
  EXPECT_EQ(pool.objects.size(), 1u);
  EXPECT_EQ(pool.UsedObjects().size(), 1u);
  pool.ReturnObject(used);
  // The second return finds the object no longer in use and must not list it twice.
  pool.ReturnObject(used);
  EXPECT_EQ(pool.objects.size(), 2u);
  EXPECT_TRUE(pool.UsedObjects().empty());

  pool.UseAll();
  EXPECT_TRUE(pool.IsAllUsed());
  // `free` was in the free list before `used` came back, and UseAll keeps that order.
  EXPECT_TRUE(pool.UsedObjects()[0] == free);
  EXPECT_TRUE(pool.UsedObjects()[1] == used);
  pool.ReturnAll();
  EXPECT_EQ(pool.objects.size(), 2u);
  EXPECT_TRUE(pool.objects[0] == free);
}

}  // namespace
}  // namespace kolva::testing
