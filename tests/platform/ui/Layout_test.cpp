/*
 * Checks where the vertical layout group and the safe area put rects, and how safe-area margins
 * are parsed from text. No pixels are drawn: tests read computed rects in canvas units, with y
 * growing upward, so the first row has the highest top edge. Changes take effect through an
 * immediate rebuild, a rebuild from the canvas root, or the next engine step, and each route is
 * tested. Malformed margin text must leave the previous margins alone and be logged.
 */
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "platform/io/LogCapture.hpp"
#include "platform/ui/LayoutRebuilder.hpp"
#include "platform/ui/SafeArea.hpp"
#include "platform/ui/VerticalLayoutGroup.hpp"

namespace kolva::testing {
namespace {

class LayoutTest : public UiFixture {
 protected:
  /// A 300 × 500 column at the canvas's bottom-left with a layout group.
  VerticalLayoutGroup& MakeColumn(GameObject& root) {
    GameObject& column = MakeRect(root, "column", {0, 0}, {0, 0}, {300, 500});
    auto& group = column.AddComponent<VerticalLayoutGroup>();
    group.SetSpacing(10.0f);
    // The order is left, right, top, bottom. Safe-area margins below use another order: left, top,
    // right, bottom.
    group.SetPadding({20.0f, 30.0f, 15.0f, 5.0f});
    return group;
  }
  RectTransform& AddRow(VerticalLayoutGroup& group, const std::string& name, float height, float width = 100.0f) {
    // The centre anchor and the width are placeholders that the group overrides when it controls
    // the width. Only the height carries through to the result.
    GameObject& row = MakeRect(group.GetGameObject(), name, {0.5f, 0.5f}, {0, 0}, {width, height});
    return *row.GetComponent<RectTransform>();
  }
};

TEST_F(LayoutTest, RowsStackFromTheTopWithSpacingAndPaddingOnImmediateRebuild) {
  VerticalLayoutGroup& group = MakeColumn(MakeCanvas());
  RectTransform& a = AddRow(group, "a", 40.0f);
  RectTransform& b = AddRow(group, "b", 60.0f);
  RectTransform& c = AddRow(group, "c", 20.0f);
  c.GetGameObject().SetActive(false);
  RectTransform& d = AddRow(group, "d", 30.0f);
  // Each top is the previous top less that row's height and the spacing of 10: 500 - 15 = 485,
  // then 485 - 40 - 10 = 435, then 435 - 60 - 10 = 365.
  group.RebuildImmediate();

  // Column top is at y = 500; rows span x 20..270 (padding left 20, right 30).
  const UiRect ra = a.GetRect();
  EXPECT_FLOAT_EQ(ra.x, 20.0f);
  EXPECT_FLOAT_EQ(ra.width, 250.0f);
  EXPECT_FLOAT_EQ(ra.YMax(), 485.0f);
  EXPECT_FLOAT_EQ(ra.height, 40.0f);
  EXPECT_FLOAT_EQ(b.GetRect().YMax(), 435.0f);
  EXPECT_FLOAT_EQ(b.GetRect().height, 60.0f);
  EXPECT_FLOAT_EQ(d.GetRect().YMax(), 365.0f);  // the inactive row takes no room
  // Three active rows have two gaps between them, so the total is 170. The inactive row adds
  // neither its height nor a gap.
  EXPECT_FLOAT_EQ(group.GetContentHeight(), 15.0f + 40 + 10 + 60 + 10 + 30 + 5);

  // A row moved to the front takes the first place at once.
  d.GetGameObject().SetAsFirstSibling();
  // The moved row is 30 high, so the next one starts at 485 - 30 - 10 = 445.
  group.RebuildImmediate();
  EXPECT_FLOAT_EQ(d.GetRect().YMax(), 485.0f);
  EXPECT_FLOAT_EQ(a.GetRect().YMax(), 445.0f);
}

TEST_F(LayoutTest, RowsKeepTheirWidthWhenTheGroupDoesNotControlIt) {
  VerticalLayoutGroup& group = MakeColumn(MakeCanvas());
  group.SetControlChildWidth(false);
  RectTransform& row = AddRow(group, "row", 40.0f, 100.0f);
  // The checks read the row's left edge, so with a centred pivot the group has to allow for the
  // pivot when it sets the position.
  row.SetPivot({0.5f, 0.5f});
  const struct {
    LayoutAlignX align;
    float x;
  } cases[] = {{LayoutAlignX::Left, 20.0f}, {LayoutAlignX::Center, 95.0f}, {LayoutAlignX::Right, 170.0f}};
  // The padding leaves x 20 to 270 for a row 100 wide. Centred, it starts at 20 + (250 - 100) / 2
  // = 95, and on the right at 270 - 100 = 170.
  for (const auto& c : cases) {
    group.SetChildAlignment(c.align);
    group.RebuildImmediate();
    EXPECT_FLOAT_EQ(row.GetRect().x, c.x);
    EXPECT_FLOAT_EQ(row.GetRect().width, 100.0f);
    EXPECT_FLOAT_EQ(row.GetRect().YMax(), 485.0f);
  }
}

TEST_F(LayoutTest, GroupRebuildsAfterTheStepOnItsOwn) {
  VerticalLayoutGroup& group = MakeColumn(MakeCanvas());
  // The first step lets the empty group settle, so the second can only place the row if adding a
  // child marks the group for a new layout.
  RunSteps(1);
  RectTransform& row = AddRow(group, "late", 40.0f);
  RunSteps(1);
  EXPECT_FLOAT_EQ(row.GetRect().YMax(), 485.0f);
}

TEST(SafeAreaParse, AcceptsFourNonNegativeMarginsOnly) {
  const struct {
    const char* text;
    bool ok;
    UiMargins margins;
  } cases[] = {
      {"0,40,0,20", true, {0, 40, 0, 20}},
      {" 10 , 20 ,30, 40 ", true, {10, 20, 30, 40}},
      {"1.5,0,0,0", true, {1.5f, 0, 0, 0}},
      {"", false, {}},
      {"1,2,3", false, {}},
      {"1,2,3,4,5", false, {}},
      {"1,,3,4", false, {}},
      {"a,2,3,4", false, {}},
      {"-1,2,3,4", false, {}},
      {"1,2,3,4x", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The sevens show that a failed parse writes nothing, not even the leading numbers that were
    // valid, as in "1,2,3,4x".
    UiMargins out{7, 7, 7, 7};
    EXPECT_EQ(UiSystem::ParseSafeArea(c.text, out), c.ok);
    EXPECT_EQ(out, (c.ok ? c.margins : UiMargins{7, 7, 7, 7}));
  }
}

TEST_F(LayoutTest, SafeAreaKeepsItsMarginsInCanvasUnits) {
  Ui().SetScreenSize({960.0f, 540.0f});  // canvas scale 0.5 against 1920 × 1080
  // Margins are given in screen pixels, so at scale 0.5 they double in canvas units: 40 on the
  // left becomes x 80, and 20 at the top gives 1080 - 40 = 1040.
  Ui().SetSafeAreaMargins({40.0f, 20.0f, 10.0f, 30.0f});
  GameObject& root = MakeCanvas(CanvasScaleMode::ScaleWithScreenSize);
  GameObject& safe = GetScene().CreateObject("SafeArea", &root);
  auto& rt = safe.AddComponent<RectTransform>();
  safe.AddComponent<SafeArea>();
  // No step or rebuild has run since the component was added, so the margins must already be in
  // effect.
  const UiRect r = rt.GetRect();
  EXPECT_FLOAT_EQ(r.x, 80.0f);
  EXPECT_FLOAT_EQ(r.y, 60.0f);
  EXPECT_FLOAT_EQ(r.XMax(), 1900.0f);
  EXPECT_FLOAT_EQ(r.YMax(), 1040.0f);
  // Mapping the rect back to pixels must give the same area that the UI system reports.
  const RectF px = root.GetComponent<Canvas>()->ToScreen(r);
  const RectF expected = Ui().GetSafeAreaRect();
  EXPECT_FLOAT_EQ(px.x, expected.x);
  EXPECT_FLOAT_EQ(px.y, expected.y);
  EXPECT_FLOAT_EQ(px.w, expected.w);
  EXPECT_FLOAT_EQ(px.h, expected.h);

  // A resize is followed through a rebuild (or after the next step).
  Ui().SetScreenSize({1920.0f, 1080.0f});
  // At full size the scale is 1, so the same margins now measure 40 and 20 canvas units.
  LayoutRebuilder::ForceRebuildLayoutImmediate(root);
  EXPECT_FLOAT_EQ(rt.GetRect().x, 40.0f);
  EXPECT_FLOAT_EQ(rt.GetRect().YMax(), 1060.0f);
}

TEST_F(LayoutTest, RebuilderPlacesNestedGroupsInsideTheSafeAreaInOneCall) {
  Ui().SetSafeAreaMargins({0.0f, 100.0f, 0.0f, 0.0f});
  GameObject& root = MakeCanvas();
  GameObject& safe = GetScene().CreateObject("SafeArea", &root);
  safe.AddComponent<RectTransform>();
  safe.AddComponent<SafeArea>();
  GameObject& card = GetScene().CreateObject("card", &safe);
  card.AddComponent<RectTransform>().StretchToParent();
  card.AddComponent<VerticalLayoutGroup>();
  GameObject& row = MakeRect(card, "row", {0.5f, 0.5f}, {0, 0}, {10, 50});
  // Margins changed after the safe area applied itself: one rebuild fixes all.
  Ui().SetSafeAreaMargins({0.0f, 200.0f, 0.0f, 0.0f});
  // A single call from the canvas root has to reach both the safe area and the group nested inside
  // it. The top margin of 200 leaves 720 - 200 = 520 for the first row, which fills the whole
  // width because the group has no padding set.
  LayoutRebuilder::ForceRebuildLayoutImmediate(root);
  EXPECT_FLOAT_EQ(row.GetComponent<RectTransform>()->GetRect().YMax(), 520.0f);
  EXPECT_FLOAT_EQ(row.GetComponent<RectTransform>()->GetRect().width, 1280.0f);
}

TEST_F(LayoutTest, MalformedSafeAreaOptionIsReportedAndIgnored) {
  ResetEngine();
  // The capture must exist before the install, since that is when the text is parsed and the error
  // logged. Two numbers are not four, so all the margins stay at zero.
  LogCapture log;
  UiSystem& ui = UiSystem::Install(GetEngine(), "10,20");
  EXPECT_EQ(ui.GetSafeAreaMargins(), UiMargins{});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "--safe-area '10,20'"));
  EXPECT_EQ(log.At(LogLevel::Error).size(), 1u);
}

}  // namespace
}  // namespace kolva::testing
