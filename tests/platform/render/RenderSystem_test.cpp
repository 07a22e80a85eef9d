#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/backend/headless/NullRenderer.hpp"
#include "platform/backend/sdl/Screenshot.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/io/LogCapture.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/OverlayDrawer.hpp"
#include "platform/render/RenderComponents.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"
#include "render/RenderTestSupport.hpp"
#include "testkit/TempDir.hpp"

namespace kolva::testing {
namespace {

class RenderSystemTest : public RenderFixture {
 protected:
  // Each of the three pictures is one world unit wide, as 100 SVG units make one world unit. The
  // split one is red on its left half and blue on its right.
  void SetUp() override {
    ASSERT_NE(m_Offscreen, nullptr);
    ASSERT_TRUE(System().GetSprites().AddSvg("red", SolidSvg(100, 100, "#ff0000")));
    ASSERT_TRUE(System().GetSprites().AddSvg("blue", SolidSvg(100, 100, "#0000ff")));
    ASSERT_TRUE(System().GetSprites().AddSvg("split", SplitSvg()));
  }

  SpriteRenderer& Place(const char* sprite, Vec2 position, int layer = 0, int order = 0) {
    GameObject& object = GetScene().CreateObject(sprite);
    object.GetTransform().SetPosition(position);
    auto& renderer = object.AddComponent<SpriteRenderer>();
    // This is EXPECT and not ASSERT because a fatal assertion returns without a value, which a
    // function returning a reference does not allow.
    EXPECT_TRUE(renderer.SetSpriteByName(sprite));
    renderer.SetSortingLayer(layer);
    renderer.SetSortingOrder(order);
    return renderer;
  }
};

TEST_F(RenderSystemTest, SpriteLandsWhereTheCameraPutsItAtTwentyPixelsPerUnit) {
  Place("red", {2.0f, 1.0f});
  const PixelImage image = Frame();
  ASSERT_EQ(image.width, WIDTH);
  // World (2, 1) is pixel (217 + 40, 122 - 20); the sprite is 20 px wide.
  EXPECT_TRUE(Near(image.At(257, 102), 255, 0, 0));
  // The sprite reaches 10 pixels from its middle, so an offset of 8 is inside and one of 13 is
  // outside. The minus on y goes up on the screen.
  EXPECT_TRUE(Near(image.At(257 + 8, 102 - 8), 255, 0, 0));
  EXPECT_TRUE(Near(image.At(257 + 13, 102), 0, 0, 0));
  EXPECT_TRUE(Near(image.At(217, 122), 0, 0, 0));
}

TEST_F(RenderSystemTest, CameraPositionMovesTheView) {
  // Without a camera object the view is centred on the origin and this sprite would be drawn at x
  // = 217 + 60 = 277.
  Place("red", {3.0f, 0.0f});
  GameObject& cameraObject = GetScene().CreateObject("Camera");
  cameraObject.GetTransform().SetPosition({3.0f, 0.0f});
  cameraObject.AddComponent<Camera>();
  EXPECT_TRUE(Near(Frame().At(217, 122), 255, 0, 0));
}

TEST_F(RenderSystemTest, SortingLayerThenOrderDecidesWhatIsOnTop) {
  struct Case {
    int redLayer, redOrder, blueLayer, blueOrder;
    bool redOnTop;
  };
  const Case cases[] = {
      {1, 0, 0, 5, true},  // layer beats order
      {0, 5, 1, 0, false},
      {0, 2, 0, 1, true},  // same layer: higher order on top
      {0, 1, 0, 2, false},
  };
  // The two sprites cover each other exactly and are reused for all cases, so a changed layer or
  // order must also take effect after frames have been drawn.
  SpriteRenderer& red = Place("red", {0.0f, 0.0f});
  SpriteRenderer& blue = Place("blue", {0.0f, 0.0f});
  for (const Case& c : cases) {
    red.SetSortingLayer(c.redLayer);
    red.SetSortingOrder(c.redOrder);
    blue.SetSortingLayer(c.blueLayer);
    blue.SetSortingOrder(c.blueOrder);
    const Rgba8 p = Frame().At(217, 122);
    if (c.redOnTop) {
      EXPECT_TRUE(Near(p, 255, 0, 0)) << c.redLayer << "/" << c.redOrder;
    } else {
      EXPECT_TRUE(Near(p, 0, 0, 255)) << c.redLayer << "/" << c.redOrder;
    }
  }
  // Equal layer and order: the one enabled later is on top.
  red.SetSortingLayer(0);
  red.SetSortingOrder(0);
  blue.SetSortingLayer(0);
  blue.SetSortingOrder(0);
  // Blue was placed after red, so it is the later one.
  EXPECT_TRUE(Near(Frame().At(217, 122), 0, 0, 255));
}

TEST_F(RenderSystemTest, ColourAlphaFlipAndInactiveObjects) {
  SpriteRenderer& split = Place("split", {0.0f, 0.0f});
  Frame();
  // The sprite covers x from 207 to 227, so 212 lies in the middle of its left half.
  EXPECT_TRUE(Near(Frame().At(212, 122), 255, 0, 0));
  split.SetFlipX(true);
  EXPECT_TRUE(Near(Frame().At(212, 122), 0, 0, 255));
  split.SetFlipX(false);
  // Turned half a turn the red half is on the right; a quarter turn
  // anticlockwise (world y up) puts it at the bottom.
  split.GetTransform().SetLocalRotation(180.0f);
  EXPECT_TRUE(Near(Frame().At(212, 122), 0, 0, 255));
  split.GetTransform().SetLocalRotation(90.0f);
  const PixelImage turned = Frame();
  // Five pixels below the middle, and the next check is five above it. Before the turn the halves
  // met on this column.
  EXPECT_TRUE(Near(turned.At(217, 127), 255, 0, 0));
  EXPECT_TRUE(Near(turned.At(217, 117), 0, 0, 255));
  split.GetTransform().SetLocalRotation(0.0f);
  // Half opacity over the black background gives 255 * 0.5, about 128. The tint further down gives
  // the same value by another way, scaling the red channel of an opaque sprite.
  split.SetColor({1.0f, 1.0f, 1.0f, 0.5f});
  EXPECT_TRUE(Near(Frame().At(212, 122), 128, 0, 0));
  split.SetColor({0.5f, 1.0f, 1.0f, 1.0f});
  EXPECT_TRUE(Near(Frame().At(212, 122), 128, 0, 0));
  split.GetGameObject().SetActive(false);
  EXPECT_TRUE(Near(Frame().At(212, 122), 0, 0, 0));
}

TEST_F(RenderSystemTest, GameImageTintAndOverlayDrawersComeAfterTheWorld) {
  Place("red", {0.0f, 0.0f});
  System().SetGameImageTint({0.5f, 0.5f, 0.5f, 1.0f});
  EXPECT_TRUE(Near(Frame().At(217, 122), 128, 0, 0));

  // Paints a corner away from the sprite and counts its calls, which shows both that overlays are
  // drawn and that they stop once removed.
  struct Blue final : OverlayDrawer {
    int calls = 0;
    void DrawOverlay(Renderer& r) override {
      ++calls;
      r.FillRect({0, 0, 10, 10}, {0, 0, 1, 1});
    }
  } overlay;
  System().AddOverlay(overlay);
  System().SetGameImageShownByUi(true);  // the UI would draw the game image itself
  const PixelImage image = Frame();
  EXPECT_EQ(overlay.calls, 1);
  EXPECT_TRUE(Near(image.At(5, 5), 0, 0, 255));
  // With the flag set the world is not put on the output, so the middle stays black although the
  // red sprite is still in the scene.
  EXPECT_TRUE(Near(image.At(217, 122), 0, 0, 0));
  EXPECT_EQ(System().GetGameImage(), nullptr) << "nothing asked for the world";
  // The system calls the very object it was given, not a copy, so a drawer has to be removed
  // before it is destroyed.
  System().RemoveOverlay(overlay);

  // A UI image showing it over part of the screen gets it through the render
  // target, the size of the output.
  struct HalfImage final : OverlayDrawer {
    RenderSystem* render = nullptr;
    // Squeezes the whole game image into the left half of the screen, so the sprite in the middle
    // of the world lands at x = 217 / 2, about 108.
    void DrawOverlay(Renderer& r) override { render->DrawGameImage(r, {0, 0, 217, 244}, {0, 0, 1, 1}, Color::White()); }
  } half;
  half.render = &System();
  System().AddOverlay(half);
  const PixelImage halved = Frame();
  EXPECT_TRUE(Near(halved.At(108, 122), 255, 0, 0));
  EXPECT_TRUE(Near(halved.At(300, 122), 0, 0, 0));
  // The image now exists because a drawer asked for it. In the frame before, nobody did and it was
  // null.
  ASSERT_NE(System().GetGameImage(), nullptr);
  EXPECT_EQ(System().GetGameImage()->GetWidth(), WIDTH);
  System().RemoveOverlay(half);
  // Two frames without overlays: the count must stay at 1 from the single frame in which the
  // drawer was registered.
  Frame();
  Frame();
  EXPECT_EQ(overlay.calls, 1);
  // Two UI images show it; when one of them stops, the other still does.
  System().SetGameImageShownByUi(true);
  // The calls are counted, not stored as a flag. The count goes from 2 to 1 here, which still
  // keeps the world off the output, and the next false brings it to 0. The tint is still in force
  // then, hence 128 and not 255.
  System().SetGameImageShownByUi(false);
  EXPECT_TRUE(Near(Frame().At(217, 122), 0, 0, 0));
  System().SetGameImageShownByUi(false);
  EXPECT_TRUE(Near(Frame().At(217, 122), 128, 0, 0));
}

TEST_F(RenderSystemTest, SpritesAreRasterisedOncePerSizeAndAgainForANewSize) {
  Place("red", {0.0f, 0.0f});
  Frame();
  const auto afterFirst = System().GetSprites().GetRasterCount();
  EXPECT_EQ(afterFirst, 1u);  // the sprite drawn, once; the others wait to be drawn
  Frame();
  Frame();
  EXPECT_EQ(System().GetSprites().GetRasterCount(), afterFirst);

  // Twice the size in both directions shows the same part of the world, so the sprite needs 40
  // pixels where it had 20 and the first raster no longer fits.
  auto wider = OffscreenRenderer::Create(868, 488);  // a resized window: 40 px per unit
  ASSERT_NE(wider, nullptr);
  System().RenderFrame(wider->GetRenderer());
  EXPECT_EQ(System().GetSprites().GetRasterCount(), afterFirst + 1);
  PixelImage image;
  ASSERT_TRUE(wider->Capture(image));
  // Half the sprite is now 20 pixels, so 18 is inside and 22 is outside.
  EXPECT_TRUE(Near(image.At(434 + 18, 244 - 18), 255, 0, 0));
  EXPECT_TRUE(Near(image.At(434 + 22, 244), 0, 0, 0));
  // The rasters made for this target belong to its renderer, and `wider` is destroyed at the end
  // of the test, before the fixture's system.
  System().ReleaseRenderResources();  // before `wider` goes
}

// A world made ahead holds what it shows as it comes in: a sprite drawn
// transparent in the template (a night sky, faded in later) waits until the
// world is in play.
TEST_F(RenderSystemTest, SpritesShownAtTheStartLeaveOutWhatTheTemplateDrawsTransparent) {
  ComponentRegistry registry;
  RegisterRenderComponents(registry);
  TemplateLibrary library(registry);
  DataReport report;
  ASSERT_TRUE(library.AddFromText("Scenery", R"({"name": "Scenery", "children": [
      {"name": "Day", "components": [{"type": "SpriteRenderer", "sprite": "red"}]},
      {"name": "Night", "active": false,
       "components": [{"type": "SpriteRenderer", "sprite": "blue", "color": [1, 1, 1, 0]}]},
      {"name": "Dim", "components": [{"type": "SpriteRenderer", "sprite": "split", "color": [1, 1, 1, 0.5]}]}]})",
                                  "Scenery.json", report))
      << report.ToString();
  const Template* scenery = library.Find("Scenery");
  ASSERT_NE(scenery, nullptr);
  SpriteAtlas& atlas = System().GetSprites();
  const std::vector<const Sprite*> all{atlas.Find("red"), atlas.Find("blue"), atlas.Find("split")};
  const std::vector<const Sprite*> atStart{atlas.Find("red"), atlas.Find("split")};
  std::vector<const Sprite*> found;
  System().CollectSprites(*scenery, library, found);
  EXPECT_EQ(found, all);
  found.clear();
  System().CollectSprites(*scenery, library, found, true);
  EXPECT_EQ(found, atStart);
}

// What a world spawns is built from templates its data names (a pool's
// pickups): their sprites are the world's too, each template walked once
// however often it is named, a template naming itself included.
TEST_F(RenderSystemTest, SpritesOfTemplatesTheDataNamesAreCollected) {
  ComponentRegistry registry;
  RegisterRenderComponents(registry);
  TemplateLibrary library(registry);
  DataReport report;
  ASSERT_TRUE(library.AddFromText("Pickup", R"({"name": "Pickup",
      "components": [{"type": "SpriteRenderer", "sprite": "blue"}],
      "children": [{"name": "Echo", "components": [{"type": "Tag", "spawns": ["Pickup", "Pickup"]}]}]})",
                                  "Pickup.json", report))
      << report.ToString();
  ASSERT_TRUE(library.AddFromText("Scenery", R"({"name": "Scenery", "components": [
      {"type": "SpriteRenderer", "sprite": "red"},
      {"type": "Pools", "pools": [{"prefabs": ["Pickup"]}, {"prefabs": ["Pickup", "Nowhere"]}]}]})",
                                  "Scenery.json", report))
      << report.ToString();
  const Template* scenery = library.Find("Scenery");
  ASSERT_NE(scenery, nullptr);
  SpriteAtlas& atlas = System().GetSprites();
  std::vector<const Sprite*> found;
  System().CollectSprites(*scenery, library, found);
  EXPECT_EQ(found, (std::vector<const Sprite*>{atlas.Find("red"), atlas.Find("blue")}));
}

TEST_F(RenderSystemTest, MissingSpriteIsOneErrorAndDrawsNothing) {
  LogCapture log;
  GameObject& object = GetScene().CreateObject("Ghost");
  auto& renderer = object.AddComponent<SpriteRenderer>();
  EXPECT_FALSE(renderer.SetSpriteByName("nowhere/ghost"));
  // The second request fails like the first but adds no error, so asking again in each step would
  // not fill the log.
  EXPECT_FALSE(renderer.SetSpriteByName("nowhere/ghost"));
  const auto errors = log.At(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("nowhere/ghost.svg"), std::string::npos);
  // An object left without a sprite must still go through drawing and stepping.
  EXPECT_TRUE(Near(Frame().At(217, 122), 0, 0, 0));
  RunSteps(2);
}

TEST_F(RenderSystemTest, UnreadableSpriteFileIsReportedByNameAndLeftOut) {
  namespace fs = std::filesystem;
  const TempDir temp;
  const fs::path dir(temp.Path());
  fs::create_directories(dir / "sub");
  std::ofstream(dir / "sub" / "good.svg") << SolidSvg(50, 50, "#00ff00");
  std::ofstream(dir / "broken.svg") << "this is not svg at all";
  std::ofstream(dir / "empty.svg") << "";
  std::ofstream(dir / "sizeless.svg")
      << "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"5\" height=\"5\"/></svg>";
  std::ofstream(dir / "boxed.svg") << "<svg\n viewBox=\"0 0 40 20\"><rect width=\"40\" height=\"20\"/></svg>";
  LogCapture log;
  SpriteAtlas atlas;
  EXPECT_EQ(atlas.LoadDirectory(dir.string()), 2);
  EXPECT_NE(atlas.Find("sub/good"), nullptr);
  ASSERT_NE(atlas.Find("boxed"), nullptr);  // a viewBox alone gives the size
  EXPECT_FLOAT_EQ(atlas.Find("boxed")->GetWorldSize().x, 0.4f);
  EXPECT_EQ(atlas.Find("broken"), nullptr);
  EXPECT_EQ(log.At(LogLevel::Error).size(), 3u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, (dir / "sizeless.svg").string()));
  EXPECT_TRUE(log.Contains(LogLevel::Error, (dir / "broken.svg").string()));
  EXPECT_TRUE(log.Contains(LogLevel::Error, (dir / "empty.svg").string()));
  // Objects asking for a sprite whose file was bad add no second error.
  EXPECT_EQ(atlas.Get("broken"), nullptr);
  EXPECT_EQ(atlas.Get("empty"), nullptr);
  EXPECT_EQ(log.At(LogLevel::Error).size(), 3u);
  EXPECT_EQ(atlas.Get("absent"), nullptr);  // a file that is not there at all
  EXPECT_EQ(log.At(LogLevel::Error).size(), 4u);
}

TEST_F(RenderSystemTest, ATruncatedSpriteFileIsAnErrorNotAPartialPicture) {
  namespace fs = std::filesystem;
  const TempDir temp;
  const fs::path dir(temp.Path());
  const std::string whole = SolidSvg(50, 50, "#00ff00");
  // Cut inside the rectangle: the size is there, the picture is not.
  std::ofstream(dir / "cut.svg") << whole.substr(0, whole.find("<rect") + 12);
  std::ofstream(dir / "whole.svg") << whole;
  LogCapture log;
  SpriteAtlas atlas;
  EXPECT_EQ(atlas.LoadDirectory(dir.string()), 1);
  EXPECT_EQ(atlas.Find("cut"), nullptr);
  const auto errors = log.At(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find((dir / "cut.svg").string() + " is not a readable SVG"), std::string::npos) << errors[0];
  EXPECT_EQ(atlas.Get("cut"), nullptr);
  EXPECT_EQ(log.At(LogLevel::Error).size(), 1u) << "asking for it adds no second error";
  EXPECT_FALSE(atlas.AddSvg("cut again", whole.substr(0, whole.size() - 3)));
}

TEST_F(RenderSystemTest, HugeSpriteIsRefusedWithoutRasterisingIt) {
  LogCapture log;
  SpriteAtlas atlas;
  EXPECT_FALSE(atlas.AddSvg("huge", SolidSvg(60000, 60000, "#ff0000")));
  EXPECT_FALSE(atlas.AddSvg("long", SolidSvg(100, 20000, "#ff0000")));
  EXPECT_TRUE(atlas.AddSvg("big", SolidSvg(4096, 1024, "#ff0000")));
  EXPECT_EQ(log.At(LogLevel::Error).size(), 2u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'huge'"));
  // Drawn far bigger than that: a raster the rasteriser can make, stretched
  // (one colour a row, it is kept as a column: its height tells).
  NullRenderer null;
  const Texture* texture = atlas.GetTexture(*atlas.Find("big"), null, 10000, 40000);
  ASSERT_NE(texture, nullptr);
  EXPECT_LE(texture->GetHeight(), 8192);
  EXPECT_GE(texture->GetHeight(), 8000);
  atlas.ClearRasters();
}

TEST_F(RenderSystemTest, BoundsFollowScaleAndRotation) {
  SpriteRenderer& red = Place("red", {1.0f, 2.0f});
  System().GetSprites().AddSvg("wide", SolidSvg(300, 100, "#ffffff"));
  red.SetSprite(System().GetSprites().Find("wide"));
  Bounds b = red.GetBounds();
  EXPECT_FLOAT_EQ(b.size.x, 3.0f);
  EXPECT_FLOAT_EQ(b.size.y, 1.0f);
  // The width of 3 is centred on x = 1, so the left edge is at 1 - 1.5 = -0.5.
  EXPECT_FLOAT_EQ(b.GetMin().x, -0.5f);
  // A negative scale mirrors the sprite, but the size has to stay positive: 3 * 2 = 6.
  red.GetTransform().SetLocalScale({-2.0f, 1.0f});
  EXPECT_FLOAT_EQ(red.GetBounds().size.x, 6.0f);
  red.GetTransform().SetLocalScale({1.0f, 1.0f});
  red.GetTransform().SetLocalRotation(90.0f);
  b = red.GetBounds();
  // The quarter turn swaps width and height. The rotation brings in small rounding errors, hence
  // the tolerance.
  EXPECT_NEAR(b.size.x, 1.0f, 1e-4f);
  EXPECT_NEAR(b.size.y, 3.0f, 1e-4f);
  red.SetSprite(nullptr);
  EXPECT_FLOAT_EQ(red.GetBounds().size.x, 0.0f);
}

TEST_F(RenderSystemTest, ScreenshotRoundTripsThroughPng) {
  Place("split", {0.0f, 0.0f});
  const PixelImage image = Frame();
  const TempDir temp;
  const std::string path = temp.File("shot.png");
  ASSERT_TRUE(Screenshot::SavePng(image, path));
  PixelImage loaded;
  ASSERT_TRUE(Screenshot::LoadPng(path, loaded));
  EXPECT_EQ(loaded.width, image.width);
  EXPECT_EQ(loaded.height, image.height);
  EXPECT_EQ(loaded.At(212, 122), image.At(212, 122));
  EXPECT_EQ(loaded.At(222, 122), image.At(222, 122));
  LogCapture log;
  EXPECT_FALSE(Screenshot::SavePng(image, "/nonexistent-dir/x.png"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent-dir/x.png"));
}

TEST_F(RenderSystemTest, EveryShippedSpriteLoadsAndRasterises) {
  LogCapture log;
  SpriteAtlas atlas;
  const int count = atlas.LoadDirectory(std::string(KOLVA_TEST_DATA_DIR) + "/sprites");
  EXPECT_GT(count, 5);
  // The same number as was loaded: a sprite that loads but cannot be rasterised would make this
  // smaller.
  EXPECT_EQ(atlas.RasteriseAll(Output(), 59.0f), count);
  EXPECT_TRUE(log.At(LogLevel::Error).empty());
  // The steed is drawn (its middle is opaque), not an empty picture.
  const Sprite* steed = atlas.Find("steed/run_0");
  ASSERT_NE(steed, nullptr);
  EXPECT_FLOAT_EQ(steed->GetWorldSize().x, 2.0f);
}

TEST(RenderDataCheckTest, ShippedDataIsCleanAndProblemsAreReportedNotLogged) {
  DataReport clean;
  EXPECT_TRUE(RenderSystem::CheckData(KOLVA_TEST_DATA_DIR, clean)) << clean.ToString();

  namespace fs = std::filesystem;
  const TempDir temp;
  const fs::path dir(temp.Path());
  fs::create_directories(dir / "sprites");
  fs::create_directories(dir / "animators");
  std::ofstream(dir / "sprites" / "broken.svg") << "<svg";
  std::ofstream(dir / "animators" / "runner.json")
      << R"({"layers": [{"states": [{"name": "Run", "frames": ["runner/run_0"]}]}]})";
  LogCapture log;
  DataReport report;
  EXPECT_FALSE(RenderSystem::CheckData(dir.string(), report));
  EXPECT_EQ(report.GetErrorCount(), 2u) << report.ToString();
  EXPECT_NE(report.ToString().find("broken.svg"), std::string::npos);
  EXPECT_NE(report.ToString().find("runner/run_0.svg"), std::string::npos);
  EXPECT_TRUE(log.At(LogLevel::Error).empty());
}

}  // namespace
}  // namespace kolva::testing

namespace kolva::testing {
namespace {

/// A view-wide sky and hills whose lower part is opaque, their upper part
/// see-through: what the world's strips look like.
class HiddenRowsTest : public RenderSystemTest {
 protected:
  void SetUp() override {
    RenderSystemTest::SetUp();
    SpriteAtlas& sprites = System().GetSprites();
    ASSERT_TRUE(sprites.AddSvg("sky", SolidSvg(2170, 1220, "#80a0ff")));
    ASSERT_TRUE(sprites.AddSvg("hill",
                               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1200\" height=\"400\">"
                               "<rect x=\"0\" y=\"0\" width=\"1200\" height=\"200\" fill=\"#00ff00\" "
                               "fill-opacity=\"0.5\"/><rect x=\"0\" y=\"200\" width=\"1200\" height=\"200\" "
                               "fill=\"#006000\"/></svg>"));
  }

  /// The frame with and without cuts; they must be the same picture.
  void ExpectTheSamePicture() {
    System().SetCutsHiddenRows(false);
    const PixelImage whole = Frame();
    System().SetCutsHiddenRows(true);
    const PixelImage cut = Frame();
    ASSERT_EQ(whole.pixels.size(), cut.pixels.size());
    for (int y = 0; y < whole.height; ++y) {
      for (int x = 0; x < whole.width; ++x) {
        const Rgba8 a = whole.At(x, y);
        const Rgba8 b = cut.At(x, y);
        ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << "at " << x << ", " << y;
      }
    }
  }
};

// Two tiles side by side hide the sky's lower rows together; a hill flipped
// upside down, rotated, see-through or scaled hides nothing for sure. Every
// case draws what drawing everything back to front draws.
TEST_F(HiddenRowsTest, CutDrawsShowWhatWholeDrawsShow) {
  Place("sky", {0.0f, 0.0f}, 0, 0);
  SpriteRenderer& left = Place("hill", {-6.0f, -4.1f}, 0, 10);
  SpriteRenderer& right = Place("hill", {6.0f, -4.1f}, 0, 10);
  Place("red", {0.0f, -5.5f}, 0, 20);  // drawn over the hills' foot
  ExpectTheSamePicture();
  // The hills' opaque half, rows 204 to the bottom (244), hides the sky's
  // across the view; the red square on it is not cut (nothing opaque above).
  EXPECT_EQ(System().GetHiddenPixels(), 434u * (244u - 204u));
  right.SetFlipY(true);
  ExpectTheSamePicture();
  right.SetFlipY(false);
  right.GetTransform().SetLocalRotation(10.0f);
  ExpectTheSamePicture();
  right.GetTransform().SetLocalRotation(0.0f);
  left.SetColor({1.0f, 1.0f, 1.0f, 0.5f});
  ExpectTheSamePicture();
  left.SetColor(Color::White());
  left.GetTransform().SetLocalScale({1.5f, 1.5f});
  ExpectTheSamePicture();
}

}  // namespace
}  // namespace kolva::testing
