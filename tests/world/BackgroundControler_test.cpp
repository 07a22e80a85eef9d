/*
 * Checks how a BackgroundControler lays out tiles, scrolls them left and handles those that pass
 * xLastPosition. Tests fill the pools first, then call Init, which takes the tiles into
 * UsedObjects, and then drive the layer with MoveObjects or Refresh. The fixture starts as a
 * strip, where tiles follow one another; clearing m_alignToPrevious gives the other kind of layer.
 */
#include "world/BackgroundControler.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "WorldTest.hpp"
#include "platform/render/Sprite.hpp"

namespace kolva::testing {
namespace {

class BackgroundControlerTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    for (int width : {10, 12, 24}) {
      // The tests count 100 pixels as one world unit: width 12 gives a 1200 by 100 picture.
      const std::string w = std::to_string(width * 100);
      std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
      svg.append(w).append("\" height=\"100\" viewBox=\"0 0 ").append(w).append(" 100\"><rect width=\"");
      svg.append(w).append("\" height=\"100\"/></svg>");
      Render().GetSprites().AddSvg("test/w" + std::to_string(width), svg);
    }
    layer.Parent = &GetScene().CreateObject("Layer");
    layer.xSpawnPosition = 12.0f;
    layer.xLastPosition = -13.0f;
    layer.m_alignToPrevious = true;
    layer.SetRandom(GetEngine().GetRandom());
  }
  // A free tile of `width` world units at height 1 in pool `pool`.
  SpriteRenderer& Tile(int width, std::size_t pool = 0) {
    GameObject& object = GetScene().CreateObject("Tile", layer.Parent.Get());
    object.GetTransform().SetPosition({0.0f, 1.0f});
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.SetSprite(Render().GetSprites().Find("test/w" + std::to_string(width)));
    if (layer.objectPools.size() <= pool) {
      layer.objectPools.resize(pool + 1);
    }
    layer.objectPools[pool].value.objects.push_back(renderer);
    return renderer;
  }
  static float X(const SpriteRenderer& r) { return r.GetTransform().GetPosition().x; }

  BackgroundControler layer;
};

TEST_F(BackgroundControlerTest, InitLaysTheStripOutFromTheFirstTileWithOverlaps) {
  // Neighbouring centres are half of each width apart, less an overlap of 0.05: b at 5 + 5 - 0.05
  // = 9.95, c at 9.95 + 5 + 6 - 0.05 = 20.9.
  SpriteRenderer& a = Tile(10);
  SpriteRenderer& b = Tile(10);
  SpriteRenderer& c = Tile(12, 1);  // the strip runs pool by pool
  c.GetGameObject().SetActive(false);
  layer.m_firstObjectPosition = {0.0f, 1.0f};
  layer.Init(Data());
  EXPECT_FLOAT_EQ(X(a), 0.0f);
  EXPECT_FLOAT_EQ(X(b), 9.95f);
  EXPECT_FLOAT_EQ(X(c), 20.9f);
  EXPECT_TRUE(c.GetGameObject().IsActiveSelf());
  EXPECT_EQ(layer.UsedObjects().size(), 3u);
}

TEST_F(BackgroundControlerTest, ATileLeavingOnTheLeftFollowsTheLastOne) {
  SpriteRenderer& a = Tile(10);
  SpriteRenderer& b = Tile(10);
  SpriteRenderer& c = Tile(12);
  layer.m_firstObjectPosition = {-13.0f, 1.0f};
  layer.Init(Data());
  // Init left a at -13 and c at 7.9. Now a lands behind c, at 7.89 + 6 + 5 - 0.05 = 18.84; the
  // spawn line at 12 plays no part.
  layer.MoveObjects(-0.01f);  // a crosses the line
  EXPECT_FLOAT_EQ(X(a), X(c) + 12 * 0.5f + 10 * 0.5f - 0.05f);
  EXPECT_FLOAT_EQ(a.GetTransform().GetPosition().y, 1.0f);
  // Puts b at -13.01. It must follow a, the tile moved last, not c.
  layer.MoveObjects(-(X(b) + 13.01f));  // b crosses next
  EXPECT_LT(X(a), X(b));
  EXPECT_FLOAT_EQ(X(b), X(a) + 10 * 0.5f + 10 * 0.5f - 0.05f);
  EXPECT_TRUE(layer.objectPools[0].value.objects.empty());
}

TEST_F(BackgroundControlerTest, StripsStayGapFreeOverAMinuteAtTheFastestSpeed) {
  // Two tiles of 24 units cover the 21.7 units of the view at all times.
  layer.xLastPosition = -23.0f;
  SpriteRenderer& a = Tile(24);
  SpriteRenderer& b = Tile(24);
  layer.m_firstObjectPosition = {0.0f, 1.0f};
  layer.Init(Data());
  // About 0.415 units a step. A tile leaves with its right edge at -11 or further left, outside
  // the view's edge at -10.85, while the other one, centred between 0.5 and 1, covers the view
  // alone.
  const float step = -7.5f * 1.35f * 1.35f * 1.35f * 1.35f / 60.0f;
  for (int i = 0; i < 60 * 60; ++i) {
    layer.MoveObjects(step);
    const SpriteRenderer& left = X(a) < X(b) ? a : b;
    const SpriteRenderer& right = X(a) < X(b) ? b : a;
    ASSERT_NEAR(X(right) - X(left), 23.95f, 1e-3f) << "step " << i;
    ASSERT_LE(X(left) - 12.0f, -10.85f) << "step " << i;
    ASSERT_GE(X(right) + 12.0f, 10.85f) << "step " << i;
  }
}

TEST_F(BackgroundControlerTest, ALayerThatIsNotAStripSendsLeaversBackToTheSpawnLine) {
  layer.m_alignToPrevious = false;
  SpriteRenderer& cloud = Tile(10);
  layer.Init(Data());
  cloud.GetTransform().SetPosition({-12.9f, 3.0f});
  // Reaches -13.1; x then becomes exactly 12, dropping the overshoot, and y is kept.
  layer.MoveObjects(-0.2f);
  EXPECT_EQ(cloud.GetTransform().GetPosition(), Vec2(12.0f, 3.0f));
  EXPECT_TRUE(cloud.GetGameObject().IsActiveSelf());
}

TEST_F(BackgroundControlerTest, RefreshLeavesAStripAndEmptiesAnotherLayer) {
  SpriteRenderer& tile = Tile(10);
  layer.Init(Data());
  layer.Refresh();
  EXPECT_TRUE(tile.GetGameObject().IsActiveSelf());
  EXPECT_EQ(layer.UsedObjects().size(), 1u);
  // Only the flag changes, so one tile shows both outcomes of Refresh.
  layer.m_alignToPrevious = false;
  layer.Refresh();
  EXPECT_FALSE(tile.GetGameObject().IsActiveSelf());
  EXPECT_TRUE(layer.UsedObjects().empty());
}

}  // namespace
}  // namespace kolva::testing
