/*
 * Checks the decoration layer: how its pools are filled, how they grow when more props are on
 * screen than were prepared, and how used clones come back. Tests either add a decoration by
 * sprite name, which clones the Prefab set in the fixture, or add a pool from a template directly.
 * Both the Prefab and the Parent have to be set before a decoration is added by name.
 */
#include "world/PropsControler.hpp"

#include <gtest/gtest.h>

#include "WorldTest.hpp"
#include "platform/render/Sprite.hpp"

namespace kolva::testing {
namespace {

class PropsControlerTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    props.Parent = &GetScene().CreateObject("Props");
    props.Prefab = Library().GetRef("Prop");
    props.xSpawnPosition = 12.0f;
    props.xLastPosition = -13.0f;
    props.SetRandom(GetEngine().GetRandom());
  }
  PropsControler props;
};

TEST_F(PropsControlerTest, EachDecorationGetsAPoolOfTwoClonesShowingIt) {
  props.AddNewObject("apple", 0.7f, true, false);
  ASSERT_EQ(props.objectPools.size(), 1u);
  const auto& pool = props.objectPools[0];
  EXPECT_FLOAT_EQ(pool.probability, 0.7f);
  EXPECT_EQ(pool.value.prefabs.size(), 2u);
  ASSERT_EQ(pool.value.objects.size(), 2u);
  for (const Handle<SpriteRenderer>& clone : pool.value.objects) {
    ASSERT_NE(clone->GetSprite(), nullptr);
    EXPECT_EQ(clone->GetSprite()->GetName(), "apple");
    EXPECT_FALSE(clone->GetGameObject().IsActiveSelf());
    EXPECT_EQ(clone->GetGameObject().GetParent(), props.Parent.Get());
  }
}

TEST_F(PropsControlerTest, AThirdPropOnScreenIsAFreshCloneShowingTheDecoration) {
  props.AddNewObject("carrot", 1.0f, true, false);
  props.Init(Data());
  // Counted after Init, so the difference shows just what spawning creates.
  const std::size_t before = GetScene().GetObjectCount();
  for (int i = 0; i < 3; ++i) {
    const Handle<SpriteRenderer> prop = props.SpawnObject();
    ASSERT_TRUE(prop) << i;
    EXPECT_TRUE(prop->GetGameObject().IsActiveSelf());
    EXPECT_FLOAT_EQ(prop->GetTransform().GetPosition().x, 12.0f);
    ASSERT_NE(prop->GetSprite(), nullptr);
    EXPECT_EQ(prop->GetSprite()->GetName(), "carrot");
  }
  // The first two props are the prepared clones; the third finds the pool empty and adds one
  // object.
  EXPECT_EQ(GetScene().GetObjectCount(), before + 1);
  // Back in the pool once past the line, and handed out again.
  props.MoveObjects(-30.0f);
  // From 12 the props go to -18, past the line at -13, and the extra clone joins the original two.
  EXPECT_EQ(props.objectPools[0].value.objects.size(), 3u);
  props.SpawnObject();
  EXPECT_EQ(GetScene().GetObjectCount(), before + 1);
}

TEST_F(PropsControlerTest, APoolAddedFromATemplateTakesItsParentAtInit) {
  props.AddNewPool(Library().GetRef("Prop"), 0.5f, false, false);
  // Unlike AddNewObject, whose clones already hang under Parent, this way leaves the parent unset
  // until Init.
  EXPECT_EQ(props.objectPools[0].value.GetParent(), nullptr);
  props.Init(Data());
  EXPECT_EQ(props.objectPools[0].value.GetParent(), props.Parent.Get());
}

TEST_F(PropsControlerTest, NoDecorationsSpawnNothing) {
  EXPECT_FALSE(props.SpawnObject());
}

}  // namespace
}  // namespace kolva::testing
