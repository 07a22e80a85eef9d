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

}  // namespace
}  // namespace kolva::testing
