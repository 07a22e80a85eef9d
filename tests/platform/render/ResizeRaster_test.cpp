#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/render/RenderSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/scene/GameObject.hpp"
#include "render/RenderTestSupport.hpp"

namespace kolva::testing {
namespace {

/// A renderer without pixels whose output can be resized like a window's;
/// it records the textures made and the draws.
class FakeRenderer final : public Renderer {
 public:
  struct FakeTexture final : Texture {
    FakeTexture(int w, int h, bool target) : Texture(w, h, target) {}
  };

  int width = 434;
  int height = 244;
  int textures = 0;
  int targets = 0;
  std::vector<TextureDraw> draws;

  int GetOutputWidth() const override { return width; }
  int GetOutputHeight() const override { return height; }
  std::unique_ptr<Texture> CreateTexture(const std::uint32_t*, int w, int h, int) override {
    ++textures;
    return std::make_unique<FakeTexture>(w, h, false);
  }
  std::unique_ptr<Texture> CreateRenderTarget(int w, int h) override {
    ++targets;
    return std::make_unique<FakeTexture>(w, h, true);
  }
  void SetRenderTarget(Texture* target) override { m_Target = target; }
  Texture* GetRenderTarget() const override { return m_Target; }
  void Clear(Color) override {}
  void FillRect(const RectF&, Color) override {}
  void DrawTexture(const Texture&, const TextureDraw& draw) override {
    if (m_Target != nullptr) {
      draws.push_back(draw);  // world draws only
    }
  }
  void SetClipRect(const RectF&) override {}
  bool ReadPixels(PixelImage&) override { return false; }

 private:
  Texture* m_Target = nullptr;
};

class ResizeTest : public EngineFixture {
 protected:
  ResizeTest() {
    m_System = &GetEngine().AddSystem(std::make_unique<RenderSystem>(), StepPhase::None);
    m_System->GetSprites().AddSvg("square", SolidSvg(100, 100, "#ff0000"));
    GameObject& object = GetScene().CreateObject("Square");
    m_Sprite = &object.AddComponent<SpriteRenderer>();
    m_Sprite->SetSpriteByName("square");
  }
  void TearDown() override {
    m_System->ReleaseRenderResources();
    EngineFixture::TearDown();
  }
  const TextureDraw& LastDraw() const { return m_Renderer.draws.back(); }

  FakeRenderer m_Renderer;
  RenderSystem* m_System = nullptr;
  SpriteRenderer* m_Sprite = nullptr;
};

TEST_F(ResizeTest, ANewWindowSizeRasterisesAgainAndTheOldSizeIsNotKept) {
  m_System->RenderFrame(m_Renderer);
  EXPECT_EQ(m_Renderer.textures, 1);
  EXPECT_EQ(m_Renderer.targets, 1);
  EXPECT_FLOAT_EQ(LastDraw().destination.w, 20.0f);

  m_System->RenderFrame(m_Renderer);
  EXPECT_EQ(m_Renderer.textures, 1);  // cached
  EXPECT_EQ(m_Renderer.targets, 1);

  m_Renderer.width = 868;  // the window grew: 40 px per unit
  m_Renderer.height = 488;
  m_System->RenderFrame(m_Renderer);
  EXPECT_EQ(m_Renderer.textures, 2);
  EXPECT_EQ(m_Renderer.targets, 2);
  EXPECT_FLOAT_EQ(LastDraw().destination.w, 40.0f);
  EXPECT_FLOAT_EQ(LastDraw().destination.x, 434.0f - 20.0f);

  // Only the height changed: same pixels per unit, same rasters, a new image.
  m_Renderer.height = 600;
  m_System->RenderFrame(m_Renderer);
  EXPECT_EQ(m_Renderer.textures, 2);
  EXPECT_EQ(m_Renderer.targets, 3);
  EXPECT_FLOAT_EQ(LastDraw().destination.y, 300.0f - 20.0f);
}

TEST_F(ResizeTest, ScaledSpritesGetSharpRastersInQuarterSteps) {
  // The drawn size always follows the scale; the raster behind it is made
  // at the nearest quarter step from 0.25 to 4.
  for (const float scale : {1.0f, 2.0f, 2.1f, 2.2f, 0.1f, 9.0f, -2.0f}) {
    m_Sprite->GetTransform().SetLocalScale({scale, scale});
    m_Renderer.draws.clear();
    m_System->RenderFrame(m_Renderer);
    ASSERT_EQ(m_Renderer.draws.size(), 1u) << scale;
    EXPECT_NEAR(m_Renderer.draws[0].destination.w, std::fabs(scale) * 20.0f, 1.0f) << scale;
  }
  // One raster per quarter step used: 1, 2, 2.25, 0.25, 4 (2.1 and -2 share).
  EXPECT_EQ(m_Renderer.textures, 5);
  EXPECT_EQ(m_Renderer.draws[0].flip, Flip::Both);  // negative scale mirrors
}

TEST_F(ResizeTest, WideSpritesFillTheirWholeWorldSizeSoTilesMeetWithoutAGap) {
  // The SVG loader keeps the aspect ratio, so a 4 x 1.2 tile asked for at
  // 118 x 35 pixels comes back narrower; it must still be drawn 118 wide.
  m_System->GetSprites().AddSvg("tile", SolidSvg(400, 120, "#00ff00"));
  m_Sprite->SetSpriteByName("tile");
  m_Renderer.width = 640;  // 29.49 px per unit
  m_Renderer.height = 400;
  const float ppu = 640.0f / 21.7f;
  for (const float scale : {1.0f, 2.0f}) {
    m_Sprite->GetTransform().SetLocalScale({scale, scale});
    m_Renderer.draws.clear();
    m_System->RenderFrame(m_Renderer);
    ASSERT_EQ(m_Renderer.draws.size(), 1u);
    const RectF& d = m_Renderer.draws[0].destination;
    EXPECT_FLOAT_EQ(d.w, std::round(4.0f * scale * ppu)) << scale;
    EXPECT_FLOAT_EQ(d.h, std::round(1.2f * scale * ppu)) << scale;
    EXPECT_NEAR(d.x + d.w * 0.5f, 320.0f, 0.5f) << scale;
  }
}

}  // namespace
}  // namespace kolva::testing
