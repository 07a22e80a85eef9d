#include "platform/backend/sdl/SdlRenderer.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/PixelImage.hpp"
#include "platform/render/Texture.hpp"

namespace kolva::testing {
namespace {

constexpr int SIDE = 32;
constexpr std::uint32_t BLUE = 0xFF0000FFu;

struct Probe final {
  int x = 0;
  int y = 0;
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
};

// A clear is held back and skipped when the next draw covers the target
// with an opaque picture: what shows must be the same as if it had been
// done. Each case starts on a green frame, clears to red, draws a blue
// picture and reads back.
struct ClearCase final {
  const char* name;
  int textureSide;       // blue, opaque, drawn at the top left
  int translucentTexel;  // index of a half transparent texel, or -1
  bool clipLeftHalf;     // the draw clipped to the left half
  bool draws;            // false: only the clear, then the read
  std::vector<Probe> probes;
};

TEST(SdlRendererTest, AHeldBackClearShowsWhereverTheNextDrawDoesNotCoverIt) {
  const std::vector<ClearCase> cases = {
      {"covering picture", SIDE, -1, false, true, {{0, 0, 0, 0, 255}, {31, 31, 0, 0, 255}}},
      {"smaller picture", SIDE / 2, -1, false, true, {{2, 2, 0, 0, 255}, {20, 20, 255, 0, 0}, {31, 0, 255, 0, 0}}},
      {"a see-through texel", SIDE, 5 * SIDE + 5, false, true, {{5, 5, 127, 0, 128}, {6, 5, 0, 0, 255}}},
      {"clipped", SIDE, -1, true, true, {{2, 2, 0, 0, 255}, {30, 2, 255, 0, 0}}},
      {"nothing drawn", SIDE, -1, false, false, {{0, 0, 255, 0, 0}, {31, 31, 255, 0, 0}}},
  };
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, SIDE, SIDE, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* native = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(native, nullptr);
  {
    SdlRenderer renderer(native, surface);
    for (const ClearCase& c : cases) {
      SCOPED_TRACE(c.name);
      std::vector<std::uint32_t> pixels(static_cast<std::size_t>(c.textureSide * c.textureSide), BLUE);
      if (c.translucentTexel >= 0) {
        pixels[static_cast<std::size_t>(c.translucentTexel)] = 0x800000FFu;
      }
      std::unique_ptr<Texture> texture =
          renderer.CreateTexture(pixels.data(), c.textureSide, c.textureSide, c.textureSide * 4);
      ASSERT_NE(texture, nullptr);
      PixelImage image;
      renderer.Clear(Color{0.0f, 1.0f, 0.0f, 1.0f});
      ASSERT_TRUE(renderer.ReadPixels(image));
      renderer.Clear(Color{1.0f, 0.0f, 0.0f, 1.0f});
      if (c.clipLeftHalf) {
        renderer.SetClipRect({0.0f, 0.0f, SIDE / 2.0f, static_cast<float>(SIDE)});
      }
      if (c.draws) {
        TextureDraw draw;
        draw.destination = {0.0f, 0.0f, static_cast<float>(c.textureSide), static_cast<float>(c.textureSide)};
        renderer.DrawTexture(*texture, draw);
      }
      renderer.SetClipRect({});
      ASSERT_TRUE(renderer.ReadPixels(image));
      for (const Probe& p : c.probes) {
        const Rgba8 at = image.At(p.x, p.y);
        EXPECT_NEAR(at.r, p.r, 2) << p.x << "," << p.y;
        EXPECT_EQ(at.g, p.g) << p.x << "," << p.y;
        EXPECT_NEAR(at.b, p.b, 2) << p.x << "," << p.y;
      }
    }
  }
  SDL_DestroyRenderer(native);
  SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace kolva::testing
