#include "platform/render/TextureCoverage.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace kolva::testing {
namespace {

using Piece = TextureCoverage::Piece;

/// A picture drawn from rows of characters, one per cell of `cell` texels:
/// '#' opaque, '+' translucent, '.' empty; the last column and row may be
/// cut to `width` × `height`.
std::vector<std::uint32_t> Picture(const std::vector<std::string>& cells, int cell, int width, int height) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0u);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const char c = cells[static_cast<std::size_t>(y / cell)][static_cast<std::size_t>(x / cell)];
      const std::uint32_t alpha = c == '#' ? 255u : c == '+' ? 128u : 0u;
      pixels[static_cast<std::size_t>(y) * width + x] = (alpha << 24) | 0x336699u;
    }
  }
  return pixels;
}

struct CoverageCase {
  const char* name;
  std::vector<std::string> cells;
  int width;
  int height;
  std::vector<Piece> pieces;
};

void PrintTo(const CoverageCase& c, std::ostream* os) {
  *os << c.name;
}

class TextureCoverageCases : public ::testing::TestWithParam<CoverageCase> {};

// Cells of one kind side by side make one piece, the same runs in the rows
// below make it taller, and empty cells make none.
TEST_P(TextureCoverageCases, PiecesCoverWhatShowsAndTellOpaqueFromTranslucent) {
  const CoverageCase& c = GetParam();
  const auto pixels = Picture(c.cells, 4, c.width, c.height);
  const TextureCoverage coverage = TextureCoverage::Measure(pixels.data(), c.width, c.height, c.width * 4, 4);
  EXPECT_EQ(coverage.GetPieces(), c.pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, TextureCoverageCases,
    ::testing::Values(CoverageCase{"Opaque", {"###", "###"}, 12, 8, {{0, 0, 12, 8, true}}},
                      CoverageCase{"Empty", {"...", "..."}, 12, 8, {}},
                      // A hill: sky above, a translucent edge, solid ground below.
                      CoverageCase{
                          "Hill",
                          {"....", "+++.", "###+", "####"},
                          16,
                          16,
                          {{0, 4, 12, 4, false}, {0, 8, 12, 4, true}, {12, 8, 4, 4, false}, {0, 12, 16, 4, true}}},
                      // The last column and row are cut short by the picture's size.
                      CoverageCase{"CutCells", {"#+", "#+"}, 6, 7, {{0, 0, 4, 7, true}, {4, 0, 2, 7, false}}},
                      // An empty column parts the row.
                      CoverageCase{"Columns", {"#.#", "#.#"}, 12, 8, {{0, 0, 4, 8, true}, {8, 0, 4, 8, true}}}),
    [](const ::testing::TestParamInfo<CoverageCase>& test) { return std::string(test.param.name); });

TEST(TextureCoverage, ASingleTexelDecidesItsCell) {
  std::vector<std::uint32_t> pixels(8 * 4, 0xFF000000u);
  pixels[5] = 0xFE000000u;      // cell (1, 0): almost opaque is translucent
  pixels[3 * 8] = 0x00000000u;  // cell (0, 0): one empty texel, still drawn
  const TextureCoverage coverage = TextureCoverage::Measure(pixels.data(), 8, 4, 8 * 4, 4);
  EXPECT_EQ(coverage.GetPieces(), (std::vector<Piece>{{0, 0, 8, 4, false}}));
  std::vector<std::uint32_t> clear(8 * 4, 0u);
  clear[30] = 0x01000000u;
  EXPECT_EQ(TextureCoverage::Measure(clear.data(), 8, 4, 8 * 4, 4).GetPieces(),
            (std::vector<Piece>{{4, 0, 4, 4, false}}));
}

TEST(TextureCoverage, RowsAreReadAtTheirPitch) {
  // 4 × 4 texels in rows of 6: the two texels past each row are not the picture's.
  std::vector<std::uint32_t> pixels(6 * 4, 0xFF000000u);
  for (int y = 0; y < 4; ++y) {
    pixels[static_cast<std::size_t>(y) * 6 + 4] = 0u;
    pixels[static_cast<std::size_t>(y) * 6 + 5] = 0x80000000u;
  }
  EXPECT_EQ(TextureCoverage::Measure(pixels.data(), 4, 4, 6 * 4, 4).GetPieces(),
            (std::vector<Piece>{{0, 0, 4, 4, true}}));
}

struct Drawn {
  RectF source;
  RectF destination;
  bool opaque;
  bool operator==(const Drawn&) const = default;
};

std::vector<Drawn> Split(const TextureCoverage& coverage, RectF source, RectF destination, Flip flip,
                         RectF bounds = {0, 0, 1000, 1000}) {
  std::vector<Drawn> drawn;
  coverage.ForEachPiece(source, destination, flip, bounds, [&](const RectF& s, const RectF& d, bool opaque) {
    drawn.push_back({s, d, opaque});
  });
  return drawn;
}

// A picture of an opaque left half and a translucent right half, 8 × 4.
TextureCoverage Halves() {
  const auto pixels = Picture({"#+"}, 4, 8, 4);
  return TextureCoverage::Measure(pixels.data(), 8, 4, 8 * 4, 4);
}

TEST(TextureCoverage, PiecesLandWhereTheirTexelsWouldMirroredOrNot) {
  const TextureCoverage halves = Halves();
  const RectF whole{0, 0, 8, 4};
  EXPECT_EQ(Split(halves, whole, {100, 50, 8, 4}, Flip::None),
            (std::vector<Drawn>{{{0, 0, 4, 4}, {100, 50, 4, 4}, true}, {{4, 0, 4, 4}, {104, 50, 4, 4}, false}}));
  // Mirrored, the opaque half lands on the right; each piece is mirrored in place by the draw.
  EXPECT_EQ(Split(halves, whole, {100, 50, 8, 4}, Flip::Horizontal),
            (std::vector<Drawn>{{{0, 0, 4, 4}, {104, 50, 4, 4}, true}, {{4, 0, 4, 4}, {100, 50, 4, 4}, false}}));
  EXPECT_EQ(Split(halves, whole, {100, 50, 8, 4}, Flip::Vertical),
            (std::vector<Drawn>{{{0, 0, 4, 4}, {100, 50, 4, 4}, true}, {{4, 0, 4, 4}, {104, 50, 4, 4}, false}}));
}

TEST(TextureCoverage, APartOfThePictureSplitsIntoThePartsOfItsPieces) {
  // Texels 2..6 of a row: half of each piece.
  EXPECT_EQ(Split(Halves(), {2, 1, 4, 2}, {10, 10, 4, 2}, Flip::None),
            (std::vector<Drawn>{{{2, 1, 2, 2}, {10, 10, 2, 2}, true}, {{4, 1, 2, 2}, {12, 10, 2, 2}, false}}));
}

TEST(TextureCoverage, PiecesOffTheTargetAreLeftOut) {
  // Drawn hanging off the left edge: the opaque half lies wholly outside.
  EXPECT_EQ(Split(Halves(), {0, 0, 8, 4}, {-4, 0, 8, 4}, Flip::None, {0, 0, 100, 100}),
            (std::vector<Drawn>{{{4, 0, 4, 4}, {0, 0, 4, 4}, false}}));
  EXPECT_TRUE(Split(Halves(), {0, 0, 8, 4}, {0, 100, 8, 4}, Flip::None, {0, 0, 100, 100}).empty());
}

}  // namespace
}  // namespace kolva::testing
