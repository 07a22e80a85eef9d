/*
 * Holds the hand-written blend and copy loops to exact results. For blending, the same texels and
 * the same starting pixels go once through SDL_BlitSurface and once through SurfaceBlit::Blend,
 * and the two targets must agree in every colour bit. Copying is checked against a short row of
 * numbered texels. An Area carries raw pointers and byte pitches, so the caller has to point it at
 * the right first texel when mirroring.
 */
#include "platform/backend/sdl/SurfaceBlit.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace kolva::testing {
namespace {

/// Every texel alpha against every level of a channel, beside a second
/// pattern on the output: what our loops make must be what SDL's blitter
/// makes, to the bit, for every colour and opacity, width (the four-texel
/// loop and its tail) and mirroring.
struct BlitCase {
  // Tint and opacity for the whole picture, which SDL receives as colour and alpha modulation.
  std::uint8_t r, g, b, alpha;
  int width;
  bool mirrorX;
  bool mirrorY;
};

class SurfaceBlitTest : public ::testing::TestWithParam<BlitCase> {};

// The row is the alpha, so 256 rows run through each value once; y must stay below 256 to fit the
// top byte. The colours change with x at different rates and wrap: at x = 40 blue is (255 - 440) &
// 255 = 71.
std::uint32_t Texel(int x, int y) {
  return static_cast<std::uint32_t>(y) << 24 | static_cast<std::uint32_t>((x * 37) & 255) << 16 |
         static_cast<std::uint32_t>((x * 7 + y) & 255) << 8 | static_cast<std::uint32_t>((255 - x * 11) & 255);
}

// Green equals the row, so it climbs through all 256 levels along with the texel's alpha.
std::uint32_t Pixel(int x, int y) {
  return 0xFF000000u | static_cast<std::uint32_t>((x * 3 + y) & 255) << 16 | static_cast<std::uint32_t>(y) << 8 |
         static_cast<std::uint32_t>((x + y * 5) & 255);
}

TEST_P(SurfaceBlitTest, MakesWhatSdlMakes) {
  const BlitCase c = GetParam();
  constexpr int HEIGHT = 256;  // every alpha
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, c.width, HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* theirs = SDL_CreateRGBSurfaceWithFormat(0, c.width, HEIGHT, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, c.width, HEIGHT, 32, SDL_PIXELFORMAT_RGB888);
  ASSERT_TRUE(source != nullptr && theirs != nullptr && ours != nullptr);
  for (int y = 0; y < HEIGHT; ++y) {
    for (int x = 0; x < c.width; ++x) {
      // Mirrored, SDL is given the texels already mirrored.
      const int tx = c.mirrorX ? c.width - 1 - x : x;
      const int ty = c.mirrorY ? HEIGHT - 1 - y : y;
      // The texel that should show at (x, y) is stored at its mirrored place: at width 9, the one
      // for x = 0 goes to column 8. Mirroring in Blend then brings it back. Pitches are in bytes,
      // hence the division by 4.
      static_cast<std::uint32_t*>(source->pixels)[ty * source->pitch / 4 + tx] = Texel(x, y);
      static_cast<std::uint32_t*>(theirs->pixels)[y * theirs->pitch / 4 + x] = Pixel(x, y);
      static_cast<std::uint32_t*>(ours->pixels)[y * ours->pitch / 4 + x] = Pixel(x, y);
    }
  }
  // SDL's picture, from texels laid out as they show.
  SDL_Surface* shown = SDL_CreateRGBSurfaceWithFormat(0, c.width, HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < HEIGHT; ++y) {
    for (int x = 0; x < c.width; ++x) {
      static_cast<std::uint32_t*>(shown->pixels)[y * shown->pitch / 4 + x] = Texel(x, y);
    }
  }
  // Blending and both modulations must be set before the blit, which reads them from the source
  // surface.
  SDL_SetSurfaceBlendMode(shown, SDL_BLENDMODE_BLEND);
  SDL_SetSurfaceColorMod(shown, c.r, c.g, c.b);
  SDL_SetSurfaceAlphaMod(shown, c.alpha);
  ASSERT_EQ(SDL_BlitSurface(shown, nullptr, theirs, nullptr), 0);

  SurfaceBlit::Area area;
  // The source pointer names the texel that shows at the top left. With both mirrorings at width 9
  // that is column 8 of row 255, and Blend walks backwards from there; the pitch itself stays
  // positive.
  const int firstX = c.mirrorX ? c.width - 1 : 0;
  const int firstY = c.mirrorY ? HEIGHT - 1 : 0;
  area.source = static_cast<const std::uint8_t*>(source->pixels) + firstY * source->pitch + firstX * 4;
  area.sourcePitch = source->pitch;
  area.target = static_cast<std::uint8_t*>(ours->pixels);
  area.targetPitch = ours->pitch;
  area.width = c.width;
  area.height = HEIGHT;
  area.mirrorX = c.mirrorX;
  area.mirrorY = c.mirrorY;
  SurfaceBlit::Blend(area, c.r, c.g, c.b, c.alpha);
  int differing = 0;
  for (int y = 0; y < HEIGHT; ++y) {
    for (int x = 0; x < c.width; ++x) {
      // The top byte of an RGB888 pixel is unused, so the two may differ there without showing.
      const std::uint32_t a = static_cast<std::uint32_t*>(theirs->pixels)[y * theirs->pitch / 4 + x] & 0xFFFFFFu;
      const std::uint32_t b = static_cast<std::uint32_t*>(ours->pixels)[y * ours->pitch / 4 + x] & 0xFFFFFFu;
      differing += a == b ? 0 : 1;
    }
  }
  // Counted rather than checked pixel by pixel, since the widest case alone has 41 * 256 = 10496
  // pixels.
  EXPECT_EQ(differing, 0);
  SDL_FreeSurface(shown);
  SDL_FreeSurface(source);
  SDL_FreeSurface(theirs);
  SDL_FreeSurface(ours);
}

// The widths cover a tail alone (3), whole groups of four (8, 16) and groups with one texel over
// (9, 37, 41). Opacity runs from full through half to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SurfaceBlitTest,
    ::testing::Values(BlitCase{255, 255, 255, 255, 37, false, false}, BlitCase{255, 255, 255, 255, 3, true, false},
                      BlitCase{200, 255, 255, 255, 16, false, true}, BlitCase{255, 255, 255, 128, 9, true, true},
                      BlitCase{200, 100, 50, 128, 41, false, false}, BlitCase{40, 90, 250, 0, 8, true, false}),
    [](const ::testing::TestParamInfo<BlitCase>& param) {
      // Test names must be unique and may hold only letters, digits and underscores, as in
      // Colour255_255_255Alpha255Width3MirroredX. A new case differing in no field from another
      // would clash.
      const BlitCase& c = param.param;
      return "Colour" + std::to_string(c.r) + "_" + std::to_string(c.g) + "_" + std::to_string(c.b) + "Alpha" +
             std::to_string(c.alpha) + "Width" + std::to_string(c.width) + (c.mirrorX ? "MirroredX" : "") +
             (c.mirrorY ? "MirroredY" : "");
    });

// Opaque texels without a colour replace the pixels, mirrored or not.
TEST(SurfaceBlitCopyTest, CopiesTheTexelsInTheirOrder) {
  const std::uint32_t texels[5] = {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u, 0xFF000005u};
  std::uint32_t pixels[5] = {};
  SurfaceBlit::Area area;
  // Mirrored, the copy starts at the last texel and reads backwards, so pixel 0 receives 5 and
  // pixel 4 receives 1.
  area.source = reinterpret_cast<const std::uint8_t*>(texels + 4);
  area.sourcePitch = 20;
  area.target = reinterpret_cast<std::uint8_t*>(pixels);
  area.targetPitch = 20;
  area.width = 5;
  area.height = 1;
  area.mirrorX = true;
  SurfaceBlit::Copy(area);
  EXPECT_EQ(pixels[0] & 0xFFFFFFu, 5u);
  EXPECT_EQ(pixels[4] & 0xFFFFFFu, 1u);
  // Goes over the result of the first copy, so a pixel left unwritten would still show its
  // mirrored value.
  area.source = reinterpret_cast<const std::uint8_t*>(texels);
  area.mirrorX = false;
  SurfaceBlit::Copy(area);
  EXPECT_EQ(pixels[0] & 0xFFFFFFu, 1u);
  EXPECT_EQ(pixels[4] & 0xFFFFFFu, 5u);
}

}  // namespace
}  // namespace kolva::testing
