/*
 * Draws UI images into an offscreen picture and reads pixels back to check fill, tint, drawing
 * order, sprites, rasters made ahead, the game image and tweens. Layout heights count up from the
 * bottom of a 1280 × 720 screen while picture rows count down from the top, so a layout height y
 * lies at row 720 - y. Tests that need sprites or whole frames add a RenderSystem and call
 * RenderFrame themselves. Rasters made ahead on another thread reach the atlas only at the start
 * of such a frame, so those tests poll with a frame and a short sleep.
 */
#include "platform/ui/Image.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "UiFixture.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/LogCapture.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SpriteAtlas.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/ui/UiComponents.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/UiTween.hpp"

namespace kolva::testing {
namespace {

// Compares red, green and blue, each within the tolerance, and ignores alpha. The default of 6
// absorbs rounding in blending; sprite checks pass 20, as their colours come through a raster of
// the SVG.
bool Near(Rgba8 p, int r, int g, int b, int tolerance = 6) {
  return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

class ImageTest : public UiFixture {
 protected:
  /// A 400 × 100 bar, 100 from the left and 50 from the top of the screen.
  Image& MakeBar(Color color) {
    GameObject& root = MakeCanvas();
    // The anchor is the top left corner of the canvas and the position places the bar's lower left
    // corner: 150 down from the top, less the height of 100, leaves 50 free above. The bar covers
    // columns 100 to 499 and rows 50 to 149.
    GameObject& bar = MakeRect(root, "bar", {0, 1}, {100, -150}, {400, 100});
    auto& image = bar.AddComponent<Image>();
    image.SetColor(color);
    return image;
  }
};

TEST_F(ImageTest, FillAmountShowsTheLeftPartOfTheBar) {
  Image& bar = MakeBar(Color(1, 0, 0, 1));
  // Red should end at 100 + 400 × fill, so 0.25 gives column 200. Samples lie a pixel or two to
  // each side of that edge (298 and 301 for a fill of 0.5), so the edge column itself decides
  // nothing.
  const struct {
    float fill;
    int redUntil;  // first screen x that is no longer red
  } cases[] = {{1.0f, 500}, {0.5f, 300}, {0.25f, 200}, {0.0f, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fill);
    bar.SetFillAmount(c.fill);
    const PixelImage image = DrawUi();
    // With a fill of 0 the red ends where the bar begins, so there is no red pixel to look for.
    if (c.redUntil > 100) {
      EXPECT_TRUE(Near(image.At(101, 100), 255, 0, 0));
      EXPECT_TRUE(Near(image.At(c.redUntil - 2, 100), 255, 0, 0));
    }
    EXPECT_TRUE(Near(image.At(c.redUntil + 1, 100), 0, 0, 0));
    EXPECT_TRUE(Near(image.At(99, 100), 0, 0, 0));
  }
  // The setter clamps a value above 1, so the getter gives 1 and not 3.
  bar.SetFillAmount(3.0f);
  EXPECT_FLOAT_EQ(bar.GetFillAmount(), 1.0f);
}

TEST_F(ImageTest, ColourAlphaBlendsOverWhatIsBelow) {
  Image& bar = MakeBar(Color(0, 0, 1, 0.5f));
  const PixelImage image = DrawUi(Color(1, 1, 1, 1));
  // Half-transparent blue over white keeps half of the white's red and green, 255 × 0.5 = 128, and
  // a full blue channel. A clear colour then leaves the white as it was.
  EXPECT_TRUE(Near(image.At(300, 100), 128, 128, 255));
  bar.SetColor(Color::Clear());
  EXPECT_TRUE(Near(DrawUi(Color(1, 1, 1, 1)).At(300, 100), 255, 255, 255));
}

TEST_F(ImageTest, LaterSiblingsAndChildrenDrawOnTop) {
  GameObject& root = MakeCanvas();
  GameObject& back = MakeRect(root, "back", {0, 0}, {0, 0}, {200, 200});
  back.AddComponent<Image>().SetColor(Color(1, 0, 0, 1));
  GameObject& child = MakeRect(back, "child", {0, 0}, {0, 0}, {100, 100});
  child.AddComponent<Image>().SetColor(Color(0, 1, 0, 1));
  GameObject& front = MakeRect(root, "front", {0, 0}, {50, 50}, {100, 100});
  front.AddComponent<Image>().SetColor(Color(0, 0, 1, 1));
  // On screen, back covers rows 520 to 719, child rows 620 to 719 and front rows 570 to 669. The
  // point (75, 645) lies in all three, (10, 710) only in back and child, and (190, 530) only in
  // back.
  PixelImage image = DrawUi();
  EXPECT_TRUE(Near(image.At(10, 710), 0, 255, 0));  // child over its parent
  EXPECT_TRUE(Near(image.At(75, 645), 0, 0, 255));  // the later sibling over both
  EXPECT_TRUE(Near(image.At(190, 530), 255, 0, 0));
  // Moving front before back puts it under back and also under back's child, since a parent's
  // whole subtree is drawn before its next sibling.
  front.SetAsFirstSibling();
  image = DrawUi();
  EXPECT_TRUE(Near(image.At(75, 645), 0, 255, 0));
  // Deactivating the parent hides the child with it, so front is uncovered at the shared point.
  back.SetActive(false);
  image = DrawUi();
  EXPECT_TRUE(Near(image.At(10, 710), 0, 0, 0));
  EXPECT_TRUE(Near(image.At(75, 645), 0, 0, 255));
}

TEST_F(ImageTest, RawImageShowsItsTextureTintedAndNothingWithout) {
  GameObject& root = MakeCanvas();
  GameObject& o = MakeRect(root, "video", {0, 0}, {0, 0}, {100, 100});
  auto& raw = o.AddComponent<RawImage>();
  EXPECT_TRUE(Near(DrawUi().At(50, 670), 0, 0, 0));

  std::vector<std::uint32_t> pixels(4 * 4, 0xFF00FF00u);  // opaque green
  // The last argument is the length of a row in bytes: 4 pixels of 4 bytes make 16.
  std::unique_ptr<Texture> texture = Offscreen().CreateTexture(pixels.data(), 4, 4, 16);
  ASSERT_TRUE(texture);
  raw.SetTexture(texture.get());
  EXPECT_TRUE(Near(DrawUi().At(50, 670), 0, 255, 0));
  raw.SetColor(Color(0.5f, 0.5f, 0.5f, 1));
  // The tint multiplies the texture: 255 × 0.5 gives a green of 128, while red and blue stay 0.
  EXPECT_TRUE(Near(DrawUi().At(50, 670), 0, 128, 0));
  // The test body owns the texture and frees it on return, while the component lives on in the
  // fixture's scene. Clearing the pointer first keeps the component from holding a freed texture.
  raw.SetTexture(nullptr);
}

TEST_F(ImageTest, SpriteImageIsDrawnFromTheAtlasAndCutByTheFill) {
  auto& render = GetEngine().AddSystem(std::make_unique<RenderSystem>(), StepPhase::None);
  ASSERT_TRUE(render.GetSprites().AddSvg(
      "bar",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="10" viewBox="0 0 40 10">)"
      R"(<rect width="20" height="10" fill="#ff0000"/><rect x="20" width="20" height="10" fill="#0000ff"/></svg>)"));
  GameObject& root = MakeCanvas();
  GameObject& o = MakeRect(root, "bar", {0, 1}, {100, -150}, {400, 100});
  auto& image = o.AddComponent<Image>();
  image.SetSpriteName("bar");  // resolved when the image awakes (as template data does)
  GameObject& missing = MakeRect(root, "missing", {0, 0}, {0, 0}, {50, 50});
  LogCapture log;
  {
    Scene::ConstructionScope building(GetScene());  // as a template build: fields first, then Awake
    missing.AddComponent<Image>().SetSpriteName("no/such/sprite");
  }
  // The unknown name is reported once when the scope closes and the image awakes. The same count
  // after DrawUi shows that drawing does not report it again.
  EXPECT_EQ(log.At(LogLevel::Error).size(), 1u);

  PixelImage drawn = DrawUi();
  ASSERT_NE(image.GetSprite(), nullptr);
  EXPECT_EQ(log.At(LogLevel::Error).size(), 1u);
  // The 40 × 10 sprite is stretched to 400 × 100 from column 100, so red fills columns 100 to 299
  // and blue 300 to 499.
  EXPECT_TRUE(Near(drawn.At(150, 100), 255, 0, 0, 20));
  EXPECT_TRUE(Near(drawn.At(450, 100), 0, 0, 255, 20));
  EXPECT_TRUE(Near(drawn.At(25, 695), 0, 0, 0));  // a missing sprite draws nothing
  // Half of the fill ends the image at column 300, so the blue seen at column 450 before is gone.
  image.SetFillAmount(0.5f);
  drawn = DrawUi();
  EXPECT_TRUE(Near(drawn.At(150, 100), 255, 0, 0, 20));
  EXPECT_TRUE(Near(drawn.At(450, 100), 0, 0, 0));
}

// A hidden card's images are made ahead at the size they are laid out at,
// so showing the card rasterises nothing more: no stepped raster is made
// beside the exact one (a full-screen card would be two screens' worth).
TEST_F(ImageTest, AHiddenImageIsMadeAheadAtItsLaidOutSize) {
  auto& render = GetEngine().AddSystem(std::make_unique<RenderSystem>(), StepPhase::None);
  ASSERT_TRUE(render.GetSprites().AddSvg(
      "bar", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="10"><rect width="40" height="10"/></svg>)"));
  GameObject& root = MakeCanvas();
  GameObject& card = MakeRect(root, "card", {0, 1}, {100, -150}, {400, 100});
  card.AddComponent<Image>().SetSpriteName("bar");
  card.SetActive(false);
  DrawUi();
  // Taken after the first draw, so that anything rasterised there is left out of the comparison.
  const auto before = render.GetSprites().GetRasterCount();
  GetEngine().GetSystem<UiSystem>().PrepareImages(card);
  // Ends as soon as one new raster is counted. The limit of 5000 rounds, at least 1 ms each, turns
  // a raster that never comes into a failed check instead of a hang.
  for (int frame = 0; frame < 5000 && render.GetSprites().GetRasterCount() == before; ++frame) {
    render.RenderFrame(Offscreen());  // made off the main thread, adopted at a frame's start
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(render.GetSprites().GetRasterCount(), before + 1);
  card.SetActive(true);
  // Runs past the number of frames after which an unchanged size is given its exact raster, so a
  // second raster would have shown up in the count by then.
  for (int frame = 0; frame <= Image::EXACT_AFTER_FRAMES + 10; ++frame) {
    render.RenderFrame(Offscreen());
    DrawUi();
  }
  EXPECT_EQ(render.GetSprites().GetRasterCount(), before + 1) << "the exact raster, drawn at once, and no other";
  EXPECT_EQ(render.GetSprites().GetLiveRasterCount(), 1);
}

// A screen not made yet has its images made ahead from its template, at
// the sizes it gives them: built and shown, its own-sized images rasterise
// nothing more; a stretched one (sized by its parent) is not guessed at.
TEST_F(ImageTest, AScreensImagesAreMadeAheadFromItsTemplateBeforeItIsBuilt) {
  auto& render = GetEngine().AddSystem(std::make_unique<RenderSystem>(), StepPhase::None);
  SpriteAtlas& atlas = render.GetSprites();
  ASSERT_TRUE(atlas.AddSvg(
      "bar", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="10"><rect width="40" height="10"/></svg>)"));
  ASSERT_TRUE(atlas.AddSvg(
      "wash", R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="9"><rect width="16" height="9"/></svg>)"));
  ComponentRegistry registry;
  RegisterUiComponents(registry);
  TemplateLibrary library(registry);
  DataReport report;
  ASSERT_TRUE(library.AddFromText("Badge", R"({"name": "Badge", "components": [
      {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "sizeDelta": [410, 103]},
      {"type": "Image", "sprite": "bar"}]})",
                                  "Badge.json", report))
      << report.ToString();
  ASSERT_TRUE(library.AddFromText("Card",
                                  R"({"name": "Card", "components": [{"type": "RectTransform", "stretch": true}],
      "children": [
        {"name": "Wash", "components": [{"type": "RectTransform", "stretch": true}, {"type": "Image", "sprite": "wash"}]},
        {"name": "Badge", "template": "Badge"}]})",
                                  "Card.json", report))
      << report.ToString();
  GameObject& root = MakeCanvas();
  DrawUi();
  const float scale = root.GetComponent<Canvas>()->GetScaleFactor();
  // Works from the template alone, before any Card object exists. The image to prepare sits in the
  // nested Badge template, so the library is passed along to look that up.
  Ui().PrepareTemplateImages(*library.Find("Card"), library, scale);
  // The raster is made in screen pixels, so the template's size is scaled and rounded. At a scale
  // of 1.5, 410 × 103 becomes 615 × 155.
  const auto w = static_cast<int>(std::lround(410.0f * scale));
  const auto h = static_cast<int>(std::lround(103.0f * scale));
  for (int frame = 0; frame < 5000 && !atlas.IsReady(*atlas.Find("bar"), w, h); ++frame) {
    render.RenderFrame(Offscreen());  // made off the main thread, adopted at a frame's start
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(atlas.IsReady(*atlas.Find("bar"), w, h));
  EXPECT_EQ(atlas.GetLiveRasterCount(), 1) << "the stretched image waits to be drawn";
  const auto before = atlas.GetRasterCount();
  ASSERT_TRUE(library.CheckAll(report)) << report.ToString();
  GameObject* card = library.Instantiate("Card", GetScene(), &root);
  ASSERT_NE(card, nullptr);
  card->GetComponent<RectTransform>()->StretchToParent();
  DrawUi();
  EXPECT_EQ(atlas.GetRasterCount(), before + 1) << "only the stretched image is made as it is drawn";
}

// An image that keeps its size is copied from a raster of exactly that
// size, made ahead; one whose size changes every frame keeps the stepped
// rasters and never waits for one.
TEST_F(ImageTest, AnImageThatKeepsItsSizeGetsARasterOfExactlyThatSize) {
  auto& render = GetEngine().AddSystem(std::make_unique<RenderSystem>(), StepPhase::None);
  SpriteAtlas& atlas = render.GetSprites();
  ASSERT_TRUE(atlas.AddSvg(
      "bar",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="10" viewBox="0 0 40 10">)"
      R"(<rect width="20" height="10" fill="#ff0000"/><rect x="20" width="20" height="10" fill="#0000ff"/></svg>)"));
  const Sprite& sprite = *atlas.Find("bar");
  GameObject& root = MakeCanvas();
  GameObject& o = MakeRect(root, "bar", {0, 1}, {100.3f, -150.4f}, {410, 103});
  auto& image = o.AddComponent<Image>();
  image.SetSprite(&sprite);
  int stepped = 0;
  int steppedHeight = 0;
  Image::RasterSizeFor(40, 10, 410.0f, 103.0f, stepped, steppedHeight);
  // If the stepped width were 410 too, a stepped raster could not be told from an exact one below.
  ASSERT_NE(stepped, 410);  // the case needs a size off the steps

  // RenderFrame comes first so that a raster it adopts is used by the overlay drawn in the same
  // round. Clear then wipes what RenderFrame drew, leaving only the UI on black.
  const auto frame = [&] {
    render.RenderFrame(Offscreen());  // adopts what was made ahead
    Offscreen().Clear(Color::Black());
    Ui().DrawOverlay(Offscreen());
  };
  for (int i = 0; i < Image::EXACT_AFTER_FRAMES; ++i) {
    frame();
  }
  EXPECT_FALSE(atlas.IsReady(sprite, 410, 103));  // not before the size has held
  for (int i = 0; i < 5000 && !atlas.IsReady(sprite, 410, 103); ++i) {
    frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(atlas.IsReady(sprite, 410, 103));
  // One more frame draws from the raster that has just become ready; without it the last frame
  // drawn might have used a stepped one, and the release below would keep that instead.
  frame();
  atlas.ReleaseUnused(0);  // keeps what the last frame drew: the exact raster alone
  EXPECT_EQ(atlas.GetLiveRasterCount(), 1);
  EXPECT_TRUE(atlas.IsReady(sprite, 410, 103));
  PixelImage drawn = DrawUi();
  // The left edge at 100.3 snaps to column 100, and 410 columns from there end at 509, so 99 and
  // 510 stay black.
  EXPECT_TRUE(Near(drawn.At(100, 100), 255, 0, 0, 20));  // placed on the whole pixels nearest its rectangle
  EXPECT_TRUE(Near(drawn.At(509, 100), 0, 0, 255, 20));
  EXPECT_TRUE(Near(drawn.At(99, 100), 0, 0, 0));
  EXPECT_TRUE(Near(drawn.At(510, 100), 0, 0, 0));

  // Growing by a pixel a frame: never an exact raster, never a wait.
  RectTransform& rect = *o.GetComponent<RectTransform>();
  // The width changes in each round (500, 501, 502 and so on), so no size is held long enough to
  // ask for an exact raster, even over three times the waiting period.
  for (int i = 0; i < 3 * Image::EXACT_AFTER_FRAMES; ++i) {
    rect.SetSizeDelta({500.0f + static_cast<float>(i), 103.0f});
    frame();
    EXPECT_FALSE(atlas.IsReady(sprite, 500 + i, 103));
  }
}

TEST_F(ImageTest, RawImageTakesOverShowingTheGameImageWhileEnabled) {
  auto& render = GetEngine().AddSystem(std::make_unique<RenderSystem>(), StepPhase::None);
  GameObject& root = MakeCanvas();
  GameObject& o = MakeRect(root, "game", {0, 0}, {0, 0}, {100, 100});
  auto& raw = o.AddComponent<RawImage>();
  EXPECT_FALSE(render.IsGameImageShownByUi());
  raw.SetShowsGameImage(true);
  EXPECT_TRUE(render.IsGameImageShownByUi());
  // The claim on the game image follows the active state: deactivating the object gives it up, and
  // activating it takes it back with no second call to SetShowsGameImage.
  o.SetActive(false);
  EXPECT_FALSE(render.IsGameImageShownByUi());
  o.SetActive(true);
  EXPECT_TRUE(render.IsGameImageShownByUi());
  raw.SetShowsGameImage(false);
  EXPECT_FALSE(render.IsGameImageShownByUi());
}

TEST_F(ImageTest, UiIsDrawnOverTheWorldAsAnOverlayOfTheRenderSystem) {
  // Starts from a new engine so that the render system is present before the UI is installed.
  // RenderFrame alone must then bring up the bar; DrawUi is not called here.
  ResetEngine();
  auto& render = GetEngine().AddSystem(std::make_unique<RenderSystem>(), StepPhase::None);
  render.SetBackgroundColor(Color(0, 0, 1, 1));
  UiSystem::Install(GetEngine(), "");
  Image& bar = MakeBar(Color(1, 0, 0, 1));
  render.RenderFrame(Offscreen());
  PixelImage image;
  ASSERT_TRUE(Offscreen().ReadPixels(image));
  EXPECT_TRUE(Near(image.At(300, 100), 255, 0, 0));
  // A point outside the bar still shows the blue background, so the overlay covers only what it
  // draws.
  EXPECT_TRUE(Near(image.At(700, 400), 0, 0, 255));
  bar.GetGameObject().SetActive(false);
  render.RenderFrame(Offscreen());
  ASSERT_TRUE(Offscreen().ReadPixels(image));
  EXPECT_TRUE(Near(image.At(300, 100), 0, 0, 255));
}

TEST_F(ImageTest, TweensFadeAnImageAndResizeARectAndDieWithTheirObject) {
  auto& tweens = GetEngine().AddSystem(std::make_unique<TweenManager>(), StepPhase::Animation);
  Image& bar = MakeBar(Color::Black().WithAlpha(0.0f));
  RectTransform& rect = *bar.GetGameObject().GetComponent<RectTransform>();
  bool done = false;
  UiTween::Color(tweens, bar, Color::Black(), 1.0f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
  UiTween::SizeDelta(tweens, rect, {0.0f, 100.0f}, 1.0f).SetEase(Ease::Linear);
  UiTween::AnchoredPositionY(tweens, rect, -50.0f, 1.0f).SetEase(Ease::Linear);
  // Halfway through, y has gone from -150 to -100, the width from 400 to 200 and alpha from 0 to
  // 0.5. The tolerances allow for whole steps: at 100 units a second, 3 units of y are 0.03 s. The
  // x value is compared exactly because the y tween must not touch it.
  RunSeconds(0.5f);
  EXPECT_NEAR(rect.GetAnchoredPosition().y, -100.0f, 3.0f);
  EXPECT_FLOAT_EQ(rect.GetAnchoredPosition().x, 100.0f);
  EXPECT_NEAR(bar.GetColor().a, 0.5f, 0.05f);
  EXPECT_NEAR(rect.GetCurrentWidth(), 200.0f, 10.0f);
  // Brings the total to 1.1 s, past the 1 s duration, so the end values are reached.
  RunSeconds(0.6f);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(bar.GetColor().a, 1.0f);
  EXPECT_FLOAT_EQ(rect.GetCurrentWidth(), 0.0f);

  UiTween::Alpha(tweens, bar, 0.0f, 1.0f);
  GetScene().Destroy(bar.GetGameObject());
  // Only half of the tween's 1 s passes, so a count of 0 means it was dropped with its object and
  // did not simply finish.
  RunSeconds(0.5f);  // the tween dies without touching the freed image
  EXPECT_EQ(tweens.GetActiveCount(), 0u);
}

}  // namespace
}  // namespace kolva::testing
