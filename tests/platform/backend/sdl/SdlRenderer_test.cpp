#include "platform/backend/sdl/SdlRenderer.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/render/PixelImage.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Texture.hpp"
#include "platform/render/TextureCoverage.hpp"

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

// A picture drawn in its coverage's pieces (opaque ones unblended, empty ones
// left out, in whatever order the renderer sends them) looks exactly as when
// blended whole: at full opacity and faded, where its opaque pieces must
// still show what is behind them, mirrored or not.
TEST(SdlRendererTest, APictureDrawnInPiecesLooksAsBlendedWhole) {
  constexpr int CELL = TextureCoverage::CELL;
  constexpr int W = 4 * CELL;
  constexpr int H = 3 * CELL;
  // Cells row by row: O opaque, S see-through, E empty.
  const char* const cells[3] = {"OSEO", "SOOE", "EOSO"};
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(W * H));
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const char kind = cells[y / CELL][x / CELL];
      const auto shade = static_cast<std::uint32_t>((x * 7 + y * 3) & 0xFF);
      pixels[static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x)] =
          kind == 'O'   ? 0xFF000000u | shade << 16 | 0x00C0u
          : kind == 'S' ? 0x60000000u | 0x00FF00u | shade
                        : 0x00000000u;
    }
  }
  struct Case final {
    const char* name;
    float alpha;
    Flip flip;
  };
  const Case cases[] = {
      {"opaque", 1.0f, Flip::None},
      {"faded", 0.5f, Flip::None},
      {"opaque, mirrored", 1.0f, Flip::Horizontal},
      {"faded, mirrored", 0.4f, Flip::Vertical},
  };
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, W + 8, H + 8, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* native = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(native, nullptr);
  {
    SdlRenderer renderer(native, surface);
    std::unique_ptr<Texture> texture = renderer.CreateTexture(pixels.data(), W, H, W * 4);
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(texture->GetCoverage(), nullptr);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      PixelImage images[2];
      for (const bool byCoverage : {false, true}) {
        renderer.SetDrawsByCoverage(byCoverage);
        renderer.Clear(Color{0.9f, 0.2f, 0.1f, 1.0f});
        TextureDraw draw;
        draw.destination = {4.0f, 4.0f, static_cast<float>(W), static_cast<float>(H)};
        draw.color.a = c.alpha;
        draw.flip = c.flip;
        renderer.DrawTexture(*texture, draw);
        ASSERT_TRUE(renderer.ReadPixels(images[byCoverage ? 1 : 0]));
      }
      long differing = 0;
      for (std::size_t i = 0; i < images[0].pixels.size(); ++i) {
        differing += images[0].pixels[i] == images[1].pixels[i] ? 0 : 1;
      }
      EXPECT_EQ(differing, 0);
      // The faded opaque cell shows the red behind it.
      const Rgba8 opaqueCell = images[1].At(4 + CELL + CELL / 2, 4 + H / 2);
      if (c.alpha < 1.0f) {
        EXPECT_GT(opaqueCell.r, 60);
      }
    }
  }
  SDL_DestroyRenderer(native);
  SDL_FreeSurface(surface);
}

// A picture whose every row is one colour (a sky's gradient) may be kept
// as one column and drawn stretched across: on a window's surface (our own
// copies) and on SDL's, at full opacity, faded, tinted, mirrored and
// hanging over the target's edges, its colours are those of the whole
// picture drawn pixel for pixel.
TEST(SdlRendererTest, AColumnSpreadAcrossItsRowsLooksAsTheWholePicture) {
  constexpr int W = 40;
  constexpr int H = 3 * TextureCoverage::CELL;
  std::vector<std::uint32_t> column(static_cast<std::size_t>(H));
  for (int y = 0; y < H; ++y) {
    const auto shade = static_cast<std::uint32_t>(y * 5);
    // Opaque rows, see-through rows, empty rows.
    const std::uint32_t alpha = y < H / 3 ? 0xFFu : y < 2 * H / 3 ? 0x70u : 0x00u;
    column[static_cast<std::size_t>(y)] = alpha << 24 | shade << 16 | 0x40u << 8 | (255u - shade);
  }
  std::vector<std::uint32_t> whole(static_cast<std::size_t>(W * H));
  for (int y = 0; y < H; ++y) {
    std::fill_n(whole.begin() + static_cast<std::ptrdiff_t>(y) * W, W, column[static_cast<std::size_t>(y)]);
  }
  struct Case final {
    const char* name;
    Color color;
    Flip flip;
    float x;
    float y;
  };
  const Case cases[] = {
      {"opaque", Color::White(), Flip::None, 4.0f, 4.0f},
      {"faded", Color{1.0f, 1.0f, 1.0f, 0.5f}, Flip::None, 4.0f, 4.0f},
      {"tinted", Color{0.5f, 0.8f, 1.0f, 1.0f}, Flip::None, 4.0f, 4.0f},
      {"mirrored", Color::White(), Flip::Vertical, 4.0f, 4.0f},
      {"over the edges", Color::White(), Flip::Horizontal, -12.0f, -6.0f},
      {"over the right edge", Color{1.0f, 1.0f, 1.0f, 0.7f}, Flip::None, 20.0f, 2.0f},
  };
  for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}) {
    SCOPED_TRACE(SDL_GetPixelFormatName(format));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, W + 8, H + 8, 32, format);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* native = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(native, nullptr);
    {
      SdlRenderer renderer(native, surface);
      std::unique_ptr<Texture> full = renderer.CreateTexture(whole.data(), W, H, W * 4);
      std::unique_ptr<Texture> thin = renderer.CreateTexture(column.data(), 1, H, 4);
      ASSERT_NE(full, nullptr);
      ASSERT_NE(thin, nullptr);
      for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelImage images[2];
        for (int k = 0; k < 2; ++k) {
          renderer.Clear(Color{0.9f, 0.2f, 0.1f, 1.0f});
          TextureDraw draw;
          draw.destination = {c.x, c.y, static_cast<float>(W), static_cast<float>(H)};
          draw.color = c.color;
          draw.flip = c.flip;
          renderer.DrawTexture(k == 0 ? *full : *thin, draw);
          ASSERT_TRUE(renderer.ReadPixels(images[k]));
        }
        long differing = 0;
        for (std::size_t i = 0; i < images[0].pixels.size(); ++i) {
          const Rgba8 a = images[0].pixels[i];
          const Rgba8 b = images[1].pixels[i];
          // On a window's surface the same pixels; on SDL's own (a target
          // with alpha), its stretching blend rounds see-through texels a
          // level apart from its plain one (an opaque sky is the same).
          const int level = format == SDL_PIXELFORMAT_RGB888 ? 0 : 2;
          const bool same = std::abs(a.r - b.r) <= level && std::abs(a.g - b.g) <= level &&
                            std::abs(a.b - b.b) <= level && std::abs(a.a - b.a) <= level;
          differing += same ? 0 : 1;
        }
        EXPECT_EQ(differing, 0);
      }
    }
    SDL_DestroyRenderer(native);
    SDL_FreeSurface(surface);
  }
}

}  // namespace
}  // namespace kolva::testing
