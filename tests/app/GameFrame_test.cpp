#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/EngineSetup.hpp"
#include "app/GameContent.hpp"
#include "platform/backend/headless/OffscreenRenderer.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/ui/RectTransform.hpp"
#include "support/EngineFixture.hpp"

namespace kolva::testing {
namespace {

/// The engine as the program sets it up, with the shipped templates loaded.
class GameFrameTest : public EngineFixture {
 protected:
  void SetUp() override {
    // As the program does: drawing first, so the UI finds it.
    GetEngine().AddSystem(std::make_unique<RenderSystem>(), StepPhase::None).LoadData(KOLVA_TEST_DATA_DIR);
    AppOptions options;
    options.headless = true;
    ASSERT_TRUE(InstallEngineSystems(GetEngine(), options, KOLVA_TEST_DATA_DIR));
    auto& content = GetEngine().AddSystem(std::make_unique<GameContent>(), StepPhase::None);
    DataReport report;
    ASSERT_TRUE(content.Load(KOLVA_TEST_DATA_DIR, report)) << report.ToString();
  }
};

// The world drawn straight onto the screen, with the game image's colour
// folded into every sprite, looks as it did composed through a render
// target and copied: the same picture to rounding, tinted or not (the title
// scene: sky, strips, ground, figures).
TEST_F(GameFrameTest, TheWorldDrawnStraightLooksAsWhenComposedThroughTheGameImage) {
  ASSERT_NE(GetEngine().GetSystem<GameContent>().GetLibrary().Instantiate("TitleScreenObjects", GetScene()), nullptr);
  RunSteps(30);
  auto offscreen = OffscreenRenderer::Create(1280, 720);
  ASSERT_NE(offscreen, nullptr);
  RenderSystem& render = GetEngine().GetSystem<RenderSystem>();
  // Shown by the render system itself, and by a full-screen UI image (as
  // the UI manager shows it), each with and without a day-night colour.
  GameObject& canvas = GetScene().CreateObject("GameImageCanvas");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>();
  GameObject& shown = GetScene().CreateObject("GameImage", &canvas);
  auto& stretched = shown.AddComponent<RectTransform>();
  stretched.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  stretched.SetSizeDelta({0.0f, 0.0f});
  RawImage& gameImage = shown.AddComponent<RawImage>();
  gameImage.SetShowsGameImage(true);
  const Color tints[] = {Color::White(), Color{0.55f, 0.45f, 0.85f, 1.0f}};
  for (const bool byUi : {false, true}) {
    for (const Color tint : tints) {
      SCOPED_TRACE(std::string(byUi ? "UI image " : "render system ") + std::to_string(tint.r));
      shown.SetActive(byUi);
      gameImage.SetColor(tint);
      render.SetGameImageTint(byUi ? Color::White() : tint);
      PixelImage frames[2];
      for (const bool composed : {true, false}) {
        render.SetAlwaysCompose(composed);
        const std::uint64_t before = render.GetComposedFrameCount();
        render.RenderFrame(offscreen->GetRenderer());
        EXPECT_EQ(render.GetComposedFrameCount() - before, composed ? 1u : 0u);
        ASSERT_TRUE(offscreen->Capture(frames[composed ? 0 : 1]));
      }
      int worst = 0;
      long differing = 0;
      for (std::size_t i = 0; i < frames[0].pixels.size(); ++i) {
        const Rgba8 a = frames[0].pixels[i];
        const Rgba8 b = frames[1].pixels[i];
        const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        worst = std::max(worst, d);
        differing += d > 0 ? 1 : 0;
      }
      // A tinted layer's colour is rounded to 8 bits once, not twice: a level
      // or two per layer where layers overlap.
      EXPECT_LE(worst, 3) << differing << " pixels differ";
    }
  }
  render.ReleaseRenderResources();  // before the offscreen output goes
}

// Drawn in the pieces of their coverage (opaque ones copied, empty ones
// left out), the title scene and its card look exactly as when every
// texture is blended whole.
TEST_F(GameFrameTest, PicturesDrawnInPiecesLookAsWhenBlendedWhole) {
  ASSERT_NE(GetEngine().GetSystem<GameContent>().GetLibrary().Instantiate("TitleScreenObjects", GetScene()), nullptr);
  ASSERT_NE(GetEngine().GetSystem<GameContent>().GetLibrary().Instantiate("UITitleCard", GetScene()), nullptr);
  RunSteps(120);
  auto offscreen = OffscreenRenderer::Create(1280, 720);
  ASSERT_NE(offscreen, nullptr);
  RenderSystem& render = GetEngine().GetSystem<RenderSystem>();
  Renderer& renderer = offscreen->GetRenderer();
  PixelImage frames[2];
  std::uint64_t draws[2] = {};
  for (const bool byCoverage : {false, true}) {
    renderer.SetDrawsByCoverage(byCoverage);
    renderer.ResetStats();
    render.RenderFrame(renderer);
    draws[byCoverage ? 1 : 0] = renderer.GetStats().drawCalls;
    ASSERT_TRUE(offscreen->Capture(frames[byCoverage ? 1 : 0]));
  }
  EXPECT_GT(draws[1], draws[0]) << "nothing was drawn in pieces";
  long differing = 0;
  for (std::size_t i = 0; i < frames[0].pixels.size(); ++i) {
    differing += frames[0].pixels[i] == frames[1].pixels[i] ? 0 : 1;
  }
  EXPECT_EQ(differing, 0);
  render.ReleaseRenderResources();
}

}  // namespace
}  // namespace kolva::testing
