#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/backend/headless/NullRenderer.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/scene/GameObject.hpp"
#include "render/RenderTestSupport.hpp"

namespace kolva::testing {
namespace {

class ResizeTest : public EngineFixture {
 protected:
  ResizeTest() {
    m_System = &GetEngine().AddSystem(std::make_unique<RenderSystem>(), StepPhase::None);
    m_System->GetSprites().AddSvg("square", SolidSvg(100, 100, "#ff0000"));
    GameObject& object = GetScene().CreateObject("Square");
    m_Sprite = &object.AddComponent<SpriteRenderer>();
    m_Sprite->SetSpriteByName("square");
    m_Renderer.SetRecording(true);
  }
  void TearDown() override {
    m_System->ReleaseRenderResources();
    EngineFixture::TearDown();
  }
  /// The texture draws of the world (there is no UI: every draw).
  std::vector<TextureDraw> WorldDraws() const {
    std::vector<TextureDraw> draws;
    for (const NullRenderer::Draw& d : m_Renderer.GetDraws()) {
      draws.push_back(d.draw);
    }
    return draws;
  }
  TextureDraw LastDraw() const { return WorldDraws().back(); }
  int Textures() const { return m_Renderer.GetCounts().textures; }
  int Targets() const { return m_Renderer.GetCounts().renderTargets; }
  /// Renders a frame and gives its world draws.
  std::vector<TextureDraw> Frame() {
    m_Renderer.SetRecording(false);
    m_Renderer.SetRecording(true);
    m_System->RenderFrame(m_Renderer);
    return WorldDraws();
  }

  NullRenderer m_Renderer{434, 244};
  RenderSystem* m_System = nullptr;
  SpriteRenderer* m_Sprite = nullptr;
};

TEST_F(ResizeTest, ANewWindowSizeRasterisesAgainAndTheOldSizeIsNotKept) {
  m_System->RenderFrame(m_Renderer);
  EXPECT_EQ(Textures(), 1);
  EXPECT_FLOAT_EQ(LastDraw().destination.w, 20.0f);

  m_System->RenderFrame(m_Renderer);
  EXPECT_EQ(Textures(), 1);  // cached

  m_Renderer.SetOutputSize(868, 488);  // the window grew: 40 px per unit
  m_System->RenderFrame(m_Renderer);
  EXPECT_EQ(Textures(), 2);
  EXPECT_FLOAT_EQ(LastDraw().destination.w, 40.0f);
  EXPECT_FLOAT_EQ(LastDraw().destination.x, 434.0f - 20.0f);

  // Only the height changed: same pixels per unit, same rasters.
  m_Renderer.SetOutputSize(868, 600);
  m_System->RenderFrame(m_Renderer);
  EXPECT_EQ(Textures(), 2);
  EXPECT_FLOAT_EQ(LastDraw().destination.y, 300.0f - 20.0f);
}

TEST_F(ResizeTest, TheWorldGoesStraightToTheOutputUnlessTheGameImageIsShownTranslucentOrInPart) {
  const struct {
    const char* shown;
    Color tint;
    bool composed;
  } cases[] = {
      {"opaque, tinted (day and night)", {0.4f, 0.5f, 0.9f, 1.0f}, false},
      {"translucent", {1.0f, 1.0f, 1.0f, 0.5f}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    m_System->SetGameImageTint(c.tint);
    const std::uint64_t composedBefore = m_System->GetComposedFrameCount();
    const std::vector<TextureDraw> draws = Frame();
    EXPECT_EQ(m_System->GetComposedFrameCount() - composedBefore, c.composed ? 1u : 0u);
    ASSERT_FALSE(draws.empty());
    if (c.composed) {
      EXPECT_FLOAT_EQ(draws.back().destination.w, 434.0f);  // the game image over the whole output
      EXPECT_EQ(draws.back().color, c.tint);
    } else {
      ASSERT_EQ(draws.size(), 1u);              // the square, and no full-screen copy
      EXPECT_FLOAT_EQ(draws[0].color.b, 0.9f);  // the tint folded into the sprite's colour
    }
  }
  EXPECT_EQ(Targets(), 1);  // made once, for the translucent frame
}

TEST_F(ResizeTest, ScaledSpritesGetSharpRastersInQuarterSteps) {
  // The drawn size always follows the scale; the raster behind it is made
  // at the nearest quarter step from 0.25 to 4.
  std::vector<TextureDraw> draws;
  for (const float scale : {1.0f, 2.0f, 2.1f, 2.2f, 0.1f, 9.0f, -2.0f}) {
    m_Sprite->GetTransform().SetLocalScale({scale, scale});
    draws = Frame();
    ASSERT_EQ(draws.size(), 1u) << scale;
    EXPECT_NEAR(draws[0].destination.w, std::fabs(scale) * 20.0f, 1.0f) << scale;
  }
  // One raster per quarter step used: 1, 2, 2.25, 0.25, 4 (2.1 and -2 share).
  EXPECT_EQ(Textures(), 5);
  EXPECT_EQ(draws[0].flip, Flip::Both);  // negative scale mirrors
}

TEST_F(ResizeTest, WideSpritesFillTheirWholeWorldSizeSoTilesMeetWithoutAGap) {
  // The SVG loader keeps the aspect ratio, so a 4 x 1.2 tile asked for at
  // 118 x 35 pixels comes back narrower; it must still be drawn 118 wide.
  m_System->GetSprites().AddSvg("tile", SolidSvg(400, 120, "#00ff00"));
  m_Sprite->SetSpriteByName("tile");
  m_Renderer.SetOutputSize(640, 400);  // 29.49 px per unit
  const float ppu = 640.0f / 21.7f;
  for (const float scale : {1.0f, 2.0f}) {
    m_Sprite->GetTransform().SetLocalScale({scale, scale});
    const std::vector<TextureDraw> draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    const RectF d = draws[0].destination;
    EXPECT_FLOAT_EQ(d.w, std::round(4.0f * scale * ppu)) << scale;
    EXPECT_FLOAT_EQ(d.h, std::round(1.2f * scale * ppu)) << scale;
    EXPECT_NEAR(d.x + d.w * 0.5f, 320.0f, 0.5f) << scale;
  }
}

}  // namespace
}  // namespace kolva::testing
