/*
 * Checks the arithmetic that turns anchors, pivots and offsets into rects, and the canvas scaling
 * that turns those rects into pixels. The table tests call the static functions directly and need
 * no scene. The fixture tests build real objects and confirm that nested rects, screen mapping and
 * hit testing agree with the same rules. Rects are in canvas units with the origin at the bottom
 * left, whereas hit tests and pixel rects count y from the top of the screen.
 */
#include "platform/ui/RectTransform.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiRect.hpp"

namespace kolva::testing {
namespace {

// The margin is absolute. Around 1920 neighbouring floats are about 0.0001 apart, so it forgives
// several rounding steps but no visible shift.
void ExpectRect(const UiRect& actual, const UiRect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// The expected rect is given as left, bottom, width and height in the same space as the parent,
// not relative to it.
struct LayoutCase {
  const char* name;
  Vec2 anchorMin;
  Vec2 anchorMax;
  Vec2 pivot;
  Vec2 anchoredPosition;
  Vec2 sizeDelta;
  UiRect expected;
};

TEST(RectLayout, AnchorsPivotPositionAndSizeDeltaPlaceTheRect) {
  // The parent spans x 100 to 500 and y 50 to 250. Its origin is off zero so that a result that
  // forgets to add it fails.
  const UiRect parent{100.0f, 50.0f, 400.0f, 200.0f};
  // The size is the anchor box plus the size delta, and the pivot point sits at the same fraction
  // of the anchor box plus the anchored position. For the offset case, x is 100 + 200 + 10 - 50 =
  // 260 and y is 50 + 100 - 20 - 20 = 110. With stretched anchors a negative delta shrinks the
  // rect toward its pivot, which is why a right pivot turns a delta of -100 into a left edge at
  // 200.
  const LayoutCase cases[] = {
      {"centred point anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {250, 130, 100, 40}},
      {"offset from centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {100, 40}, {260, 110, 100, 40}},
      {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {50, 20}, {105, 225, 50, 20}},
      {"bottom-right, pivot bottom-right", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {30, 30}, {470, 50, 30, 30}},
      {"stretch covers the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50, 400, 200}},
      {"stretch with inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {110, 55, 380, 190}},
      {"stretch inset, pivot left keeps left edge", {0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {-100, 0}, {100, 50, 300, 200}},
      {"stretch inset, pivot right keeps right edge",
       {0, 0},
       {1, 1},
       {1, 0.5f},
       {0, 0},
       {-100, 0},
       {200, 50, 300, 200}},
      {"horizontal band at the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {100, 220, 400, 30}},
      {"anchor box quarter, pivot centre",
       {0.25f, 0.25f},
       {0.75f, 0.75f},
       {0.5f, 0.5f},
       {0, 0},
       {0, 0},
       {200, 100, 200, 100}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRect(RectTransform::Compute(parent, c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition, c.sizeDelta),
               c.expected);
  }
}

struct ScaleCase {
  Vec2 screen;
  float match;
  float expected;
};

TEST(CanvasScale, MatchBlendsWidthAndHeightRatiosLogarithmically) {
  const Vec2 reference{1920.0f, 1080.0f};
  // The blend is the width ratio to the power of 1 - match times the height ratio to the power of
  // match. At 3840 × 1080 the ratios are 2 and 1, so a match of 0.5 gives the square root of 2,
  // about 1.41, where a plain average would give 1.5.
  const ScaleCase cases[] = {
      {{1920, 1080}, 0.5f, 1.0f},
      {{1280, 720}, 0.0f, 2.0f / 3.0f},
      {{1280, 720}, 1.0f, 2.0f / 3.0f},
      {{3840, 1080}, 0.0f, 2.0f},
      {{3840, 1080}, 1.0f, 1.0f},
      {{3840, 1080}, 0.5f, std::sqrt(2.0f)},
      {{1920, 2160}, 0.5f, std::sqrt(2.0f)},
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    EXPECT_NEAR(Canvas::ComputeScaleFactor(c.screen, reference, c.match), c.expected, 1e-4f);
  }
  // A screen without size falls back to a scale of 1, which avoids the logarithm of zero and a
  // zero scale that later conversions would divide by.
  EXPECT_FLOAT_EQ(Canvas::ComputeScaleFactor({0, 0}, reference, 0.5f), 1.0f);
}

class RectTransformTest : public UiFixture {};

TEST_F(RectTransformTest, CanvasCoversTheScreenInReferenceUnitsAndMapsToPixels) {
  Ui().SetScreenSize({960.0f, 540.0f});
  GameObject& root = MakeCanvas(CanvasScaleMode::ScaleWithScreenSize);
  Canvas& canvas = *root.GetComponent<Canvas>();
  EXPECT_FLOAT_EQ(canvas.GetScaleFactor(), 0.5f);
  ExpectRect(root.GetComponent<RectTransform>()->GetRect(), {0, 0, 1920, 1080});

  GameObject& box = MakeRect(root, "box", {0, 1}, {100, -300}, {200, 100});  // 100 from left, 200..300 from top
  // The box spans canvas y 780 to 880. Its upper edge is 200 units below the top, which at scale
  // 0.5 is pixel row 100.
  const RectF px = canvas.ToScreen(box.GetComponent<RectTransform>()->GetRect());
  EXPECT_FLOAT_EQ(px.x, 50.0f);
  EXPECT_FLOAT_EQ(px.y, 100.0f);
  EXPECT_FLOAT_EQ(px.w, 100.0f);
  EXPECT_FLOAT_EQ(px.h, 50.0f);
  // The box's top-left pixel maps back to its upper edge at 880, not to its origin at 780, because
  // the y axis is flipped.
  const Vec2 back = canvas.ScreenToCanvas({50.0f, 100.0f});
  EXPECT_FLOAT_EQ(back.x, 100.0f);
  EXPECT_FLOAT_EQ(back.y, 880.0f);
}

TEST_F(RectTransformTest, NestedRectsFollowTheirParentsAndReadTheCurrentWidth) {
  GameObject& root = MakeCanvas();
  GameObject& panel = MakeRect(root, "panel", {0, 0}, {100, 100}, {400, 300});
  GameObject& inner = GetScene().CreateObject("inner", &panel);
  auto& rt = inner.AddComponent<RectTransform>();
  rt.StretchToParent();
  // The delta is the total taken from each dimension. With the pivot in the centre, 40 comes off
  // as 20 on each side.
  rt.SetSizeDelta({-40.0f, -40.0f});
  ExpectRect(rt.GetRect(), {120, 120, 360, 260});
  EXPECT_FLOAT_EQ(rt.GetCurrentWidth(), 360.0f);

  // Only the parent moves here, and the child's rect follows without a step or a rebuild.
  panel.GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
  ExpectRect(rt.GetRect(), {20, 20, 360, 260});

  // The first pair moves the lower-left corner and the second the upper-right, so the width is 400
  // - 10 - 30 = 360 and the height 300 - 20 - 40 = 240.
  rt.SetOffsets({10, 20}, {-30, -40});
  ExpectRect(rt.GetRect(), {10, 20, 360, 240});
  // The width is absolute even though the anchors are stretched, so it replaces the inset instead
  // of adding to it.
  rt.SetWidth(100.0f);
  EXPECT_FLOAT_EQ(rt.GetCurrentWidth(), 100.0f);
}

TEST_F(RectTransformTest, WipeRectGrowsFromTheLeftEdgeAndShrinksTowardTheRight) {
  GameObject& root = MakeCanvas();
  GameObject& area = MakeRect(root, "area", {0, 0}, {100, 0}, {800, 600});
  GameObject& wipe = GetScene().CreateObject("wipe", &area);
  auto& rt = wipe.AddComponent<RectTransform>();
  rt.StretchToParent();

  // Covering: pivot on the left edge, width taken away, then given back.
  rt.SetPivot({0.0f, 0.5f});
  // The full width is read before any delta is set, because every later step is a fraction of it.
  const float w = rt.GetCurrentWidth();
  EXPECT_FLOAT_EQ(w, 800.0f);
  rt.SetSizeDelta({-w, 0.0f});
  ExpectRect(rt.GetRect(), {100, 0, 0, 600});
  rt.SetSizeDelta({-w * 0.5f, 0.0f});
  ExpectRect(rt.GetRect(), {100, 0, 400, 600});

  // Uncovering: pivot on the right edge, the left part opens first.
  rt.SetPivot({1.0f, 0.5f});
  // At zero delta the rect covers its parent whatever the pivot, so this is the point where the
  // pivot can change sides without a visible jump.
  rt.SetSizeDelta({0.0f, 0.0f});
  ExpectRect(rt.GetRect(), {100, 0, 800, 600});
  // A quarter of 800 is taken off on the left: the right edge stays at 900 and the left one moves
  // from 100 to 300.
  rt.SetSizeDelta({-w * 0.25f, 0.0f});
  ExpectRect(rt.GetRect(), {300, 0, 600, 600});
  rt.SetSizeDelta({-w, 0.0f});
  ExpectRect(rt.GetRect(), {900, 0, 0, 600});
}

TEST_F(RectTransformTest, SiblingOrderDecidesWhichRectIsOnTop) {
  GameObject& root = MakeCanvas();
  GameObject& a = MakeRect(root, "a", {0, 0}, {0, 0}, {100, 100});
  GameObject& b = MakeRect(root, "b", {0, 0}, {0, 0}, {100, 100});
  a.AddComponent<Graphic>();
  b.AddComponent<Graphic>();
  // Screen point (50, 670) is canvas point (50, 50), inside both rects. The later sibling is drawn
  // last, so it is the one hit.
  EXPECT_EQ(Ui().Raycast({50.0f, 670.0f}), &b);
  b.SetAsFirstSibling();
  EXPECT_EQ(Ui().Raycast({50.0f, 670.0f}), &a);
  a.SetActive(false);
  EXPECT_EQ(Ui().Raycast({50.0f, 670.0f}), &b);
  // This point lies outside both rects, and a miss gives null.
  EXPECT_EQ(Ui().Raycast({500.0f, 100.0f}), nullptr);
}

TEST_F(RectTransformTest, HigherSortOrderCanvasIsHitAndDrawnFirstOnTop) {
  GameObject& low = MakeCanvas();
  GameObject& high = MakeCanvas();
  high.GetComponent<Canvas>()->SetSortOrder(5);
  low.GetComponent<Canvas>()->SetSortOrder(1);
  GameObject& a = MakeRect(high, "a", {0, 0}, {0, 0}, {100, 100});
  GameObject& b = MakeRect(low, "b", {0, 0}, {0, 0}, {100, 100});
  a.AddComponent<Graphic>();
  b.AddComponent<Graphic>();
  EXPECT_EQ(Ui().Raycast({50.0f, 670.0f}), &a);
  // A disabled canvas leaves the list of canvases as well as the hit test, so the rect on the
  // lower one is found.
  high.GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_EQ(Ui().Raycast({50.0f, 670.0f}), &b);
  ASSERT_EQ(Ui().GetCanvases().size(), 1u);

  // A canvas nested in another's tree goes by its own order, above its parent's.
  GameObject& nested = GetScene().CreateObject("Nested", &b);
  nested.AddComponent<RectTransform>();
  // Order 0 is below the parent canvas's 1, so the parent's rect is hit even though the other lies
  // deeper in the tree. Raising the nested canvas to 3 reverses that.
  nested.AddComponent<Canvas>().SetSortOrder(0);
  GameObject& c = MakeRect(nested, "c", {0, 0}, {0, 0}, {100, 100});
  c.AddComponent<Graphic>();
  EXPECT_EQ(Ui().Raycast({50.0f, 670.0f}), &b);
  nested.GetComponent<Canvas>()->SetSortOrder(3);
  RunSteps(1);
  EXPECT_EQ(Ui().Raycast({50.0f, 670.0f}), &c);
}

}  // namespace
}  // namespace kolva::testing
