#include "platform/render/SpriteAtlas.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/backend/headless/OffscreenRenderer.hpp"
#include "platform/render/PixelImage.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/render/Texture.hpp"

namespace kolva::testing {
namespace {

// A picture twice as wide as high: the rasteriser keeps that, the raster
// is made at the size the sprite is drawn at all the same, so it is copied
// pixel for pixel rather than stretched at every draw.
TEST(SpriteAtlasTest, RasterComesOutAtTheAskedSizeWhenTheDocumentsAspectDiffers) {
  auto offscreen = OffscreenRenderer::Create(64, 64);
  ASSERT_NE(offscreen, nullptr);
  Renderer& renderer = offscreen->GetRenderer();
  const std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
      "<rect x=\"0\" y=\"0\" width=\"20\" height=\"20\" fill=\"#ff0000\"/>"
      "<rect x=\"20\" y=\"0\" width=\"20\" height=\"20\" fill=\"#0000ff\"/></svg>";
  const Sprite sprite("halves", "test/halves.svg", svg, 40, 40);
  SpriteAtlas atlas;
  const Texture* texture = atlas.GetTexture(sprite, renderer, 40, 40);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->GetWidth(), 40);
  EXPECT_EQ(texture->GetHeight(), 40);

  TextureDraw draw;
  draw.destination = {0.0f, 0.0f, 40.0f, 40.0f};
  renderer.Clear(Color::Black());
  renderer.DrawTexture(*texture, draw);
  PixelImage image;
  ASSERT_TRUE(offscreen->Capture(image));
  // Stretched to the whole square, each half keeps its colour to the edges.
  for (const int y : {0, 20, 39}) {
    SCOPED_TRACE(y);
    EXPECT_EQ(image.At(2, y).r, 255);
    EXPECT_EQ(image.At(2, y).b, 0);
    EXPECT_EQ(image.At(37, y).b, 255);
    EXPECT_EQ(image.At(37, y).r, 0);
  }
  atlas.ClearRasters();  // before the renderer goes
}

/// What `texture` shows drawn pixel for pixel at the top left of `offscreen`.
PixelImage Drawn(OffscreenRenderer& offscreen, const Texture& texture) {
  Renderer& renderer = offscreen.GetRenderer();
  renderer.Clear(Color::Black());
  TextureDraw draw;
  draw.destination = {0.0f, 0.0f, static_cast<float>(texture.GetWidth()), static_cast<float>(texture.GetHeight())};
  renderer.DrawTexture(texture, draw);
  PixelImage image;
  EXPECT_TRUE(offscreen.Capture(image));
  return image;
}

// A picture made ahead that is bigger than a frame's share of new textures
// is written into its texture a band of rows a frame; asked for before it
// is whole, it is finished there and then (not made again); either way it
// shows what a texture made whole shows.
TEST(SpriteAtlasTest, ABigPictureMadeAheadIsWrittenOverSeveralFrames) {
  constexpr int W = 1400;
  constexpr int H = 1000;
  static_assert(static_cast<long>(W) * H > SpriteAtlas::ADOPT_PIXELS_PER_FRAME);
  auto offscreen = OffscreenRenderer::Create(W, H);
  ASSERT_NE(offscreen, nullptr);
  Renderer& renderer = offscreen->GetRenderer();
  const std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1400\" height=\"1000\">"
      "<rect width=\"700\" height=\"1000\" fill=\"#ff0000\"/>"
      "<circle cx=\"1000\" cy=\"600\" r=\"300\" fill=\"#0000ff\" fill-opacity=\"0.5\"/></svg>";
  PixelImage expected;
  {
    SpriteAtlas whole;
    ASSERT_TRUE(whole.AddSvg("big", svg));
    const Texture* reference = whole.GetTexture(*whole.Find("big"), renderer, W, H);
    ASSERT_NE(reference, nullptr);
    expected = Drawn(*offscreen, *reference);
    whole.ClearRasters();
  }

  for (const bool askedEarly : {false, true}) {
    SCOPED_TRACE(askedEarly ? "asked for before it is whole" : "left to finish");
    SpriteAtlas atlas;
    ASSERT_TRUE(atlas.AddSvg("big", svg));
    const Sprite& sprite = *atlas.Find("big");
    atlas.SetThreaded(false);  // made in the first BeginFrame, the same on every machine
    atlas.Prepare(sprite, renderer, W, H);
    atlas.BeginFrame(renderer);
    EXPECT_FALSE(atlas.IsReady(sprite, W, H)) << "one frame wrote all of it";
    EXPECT_EQ(atlas.GetPendingCount(), 1u);
    const Texture* texture = nullptr;
    if (askedEarly) {
      texture = atlas.GetTexture(sprite, renderer, W, H);
    } else {
      for (int frame = 0; frame < 10 && !atlas.IsReady(sprite, W, H); ++frame) {
        atlas.BeginFrame(renderer);
      }
      texture = atlas.GetTexture(sprite, renderer, W, H);
    }
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(atlas.GetRasterCount(), 1u) << "made once";
    EXPECT_EQ(atlas.GetPendingCount(), 0u);
    const PixelImage image = Drawn(*offscreen, *texture);
    EXPECT_TRUE(image.pixels == expected.pixels);
    atlas.ClearRasters();
  }
}

}  // namespace
}  // namespace kolva::testing
