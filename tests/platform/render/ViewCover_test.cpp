/*
 * Checks how a backdrop picture adapts to views of different shapes, by stretching towards one
 * edge or by switching on cap pictures above and below it. A test builds the picture with Make,
 * changes the aspect ratio and runs a step with Show, then reads the outcome from the sprite's
 * bounds or the caps' active flags. The step in between matters, since nothing is asserted about a
 * cover before one has run with the new view.
 */
#include "platform/render/ViewCover.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/render/Camera.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/scene/GameObject.hpp"
#include "render/RenderTestSupport.hpp"
#include "support/EngineFixture.hpp"

namespace kolva::testing {
namespace {

/// A 24 × 14 picture centred at y 0.5 (its edges at −6.5 and 7.5), as the
/// backdrops and skies are drawn: it covers a 16:9 view (±6.1) and no more.
class ViewCoverTest : public EngineFixture {
 protected:
  ViewCoverTest() {
    render = &GetEngine().AddSystem(std::make_unique<RenderSystem>(), StepPhase::None);
    // The bounds expected below, 24 × 14 for 2400 × 1400 pixels, put 100 pixels to a unit, so the
    // cap is 24 × 2.6.
    EXPECT_TRUE(render->GetSprites().AddSvg("picture", SolidSvg(2400, 1400, "#336699")));
    EXPECT_TRUE(render->GetSprites().AddSvg("cap", SolidSvg(2400, 260, "#224466")));
  }

  /// The picture with a ViewCover that keeps `keep`, and caps when asked.
  ViewCover& Make(ViewCover::Keep keep, bool caps = false) {
    GameObject& picture = GetScene().CreateObject("Picture");
    picture.GetTransform().SetLocalPosition({0.0f, 0.5f});
    EXPECT_TRUE(picture.AddComponent<SpriteRenderer>().SetSpriteByName("picture"));
    ViewCover& cover = picture.AddComponent<ViewCover>();
    cover.SetKeep(keep);
    if (caps) {
      // Relative to the picture's centre, a cap 2.6 tall at 8.3 spans 7.0 to 9.6, so it begins
      // exactly at the picture's edge (half of 14).
      for (const float y : {8.3f, -8.3f}) {
        GameObject& cap = GetScene().CreateObject(y > 0.0f ? "Above" : "Below", &picture);
        cap.GetTransform().SetLocalPosition({0.0f, y});
        EXPECT_TRUE(cap.AddComponent<SpriteRenderer>().SetSpriteByName("cap"));
        // Caps start inactive, so one found active after a step was switched on by the cover.
        cap.SetActive(false);
        (y > 0.0f ? cover.CapAbove() : cover.CapBelow()) = Handle<GameObject>(&cap);
      }
    }
    return cover;
  }
  void Show(float aspect) {
    GetEngine().GetDevice().SetAspectRatio(aspect);
    RunSteps(1);
  }
  static Bounds Edges(const ViewCover& cover) {
    return cover.GetGameObject().GetComponent<SpriteRenderer>()->GetBounds();
  }

  // Not owned: the engine holds the system, so a test that resets the engine has to add it again
  // and set this pointer anew.
  RenderSystem* render = nullptr;
};

// With the 16:9 view at ±6.1, a 4:3 view reaches about ±8.1, 3:2 ±7.2 and 16:10 ±6.8. Keeping the
// bottom, the top edge at 7.5 therefore has to move only at 4:3; keeping the top, the bottom edge
// at −6.5 has to move at all three.
TEST_F(ViewCoverTest, AStretchKeepsItsEdgeAndReachesTheViewsOtherEdgeOnlyWhereTheViewIsTaller) {
  for (const ViewCover::Keep keep : {ViewCover::Keep::Bottom, ViewCover::Keep::Top}) {
    SCOPED_TRACE(keep == ViewCover::Keep::Bottom ? "keeps its bottom" : "keeps its top");
    ResetEngine();
    render = &GetEngine().AddSystem(std::make_unique<RenderSystem>(), StepPhase::None);
    ASSERT_TRUE(render->GetSprites().AddSvg("picture", SolidSvg(2400, 1400, "#336699")));
    ViewCover& cover = Make(keep);
    for (const float aspect : {16.0f / 9.0f, 21.0f / 9.0f}) {
      Show(aspect);
      EXPECT_FLOAT_EQ(cover.GetStretch(), 1.0f) << "a picture that covers the view is left as drawn";
      // Holding one edge while the height grows shifts the centre, so an unmoved position shows
      // that no stretch was applied.
      EXPECT_EQ(cover.GetTransform().GetLocalPosition(), Vec2(0.0f, 0.5f));
    }
    for (const float aspect : {4.0f / 3.0f, 3.0f / 2.0f, 16.0f / 10.0f}) {
      Show(aspect);
      const float half = 0.5f * Camera::VIEW_WIDTH / aspect;
      const Bounds edges = Edges(cover);
      // The free edge reaches the view's edge where the picture stopped short of it.
      if (keep == ViewCover::Keep::Bottom) {
        EXPECT_NEAR(edges.GetMin().y, -6.5f, 1e-4f);
        EXPECT_NEAR(edges.GetMax().y, std::max(7.5f, half), 1e-4f);
      } else {
        EXPECT_NEAR(edges.GetMax().y, 7.5f, 1e-4f);
        EXPECT_NEAR(edges.GetMin().y, std::min(-6.5f, -half), 1e-4f);
      }
      EXPECT_FLOAT_EQ(edges.size.x, 24.0f) << "only the height";
    }
    // Follows the taller views on purpose: a stretch built on the previous one instead of the
    // drawn size would not return to 14.
    Show(16.0f / 9.0f);
    EXPECT_FLOAT_EQ(Edges(cover).size.y, 14.0f) << "back as drawn when the screen turns 16:9 again";
  }
}

TEST_F(ViewCoverTest, CapsShowOnlyWhileTheViewReachesPastTheirEdge) {
  ViewCover& cover = Make(ViewCover::Keep::None, true);
  const GameObject& above = *cover.CapAbove().Get();
  const GameObject& below = *cover.CapBelow().Get();
  Show(16.0f / 9.0f);
  EXPECT_FALSE(above.IsActiveSelf());
  EXPECT_FALSE(below.IsActiveSelf());
  // A view centred lower reaches past the bottom edge only.
  GameObject& camera = GetScene().CreateObject("Camera");
  camera.AddComponent<Camera>();
  // At 16:9 this view spans about −7.1 to 5.1: past the bottom edge at −6.5, well short of the top
  // at 7.5.
  camera.GetTransform().SetPosition({0.0f, -1.0f});
  Show(16.0f / 9.0f);
  EXPECT_FALSE(above.IsActiveSelf());
  EXPECT_TRUE(below.IsActiveSelf());
  camera.GetTransform().SetPosition({0.0f, 0.0f});
  // Centred on 0 again, about ±8.1 passes both edges.
  Show(4.0f / 3.0f);
  EXPECT_TRUE(above.IsActiveSelf());
  EXPECT_TRUE(below.IsActiveSelf());
  EXPECT_FLOAT_EQ(cover.GetStretch(), 1.0f) << "caps only: the picture keeps its size";
}

}  // namespace
}  // namespace kolva::testing
