/*
 * Checks that SVG text is rasterised into 32-bit ARGB pixels within a requested size, and that
 * damaged or empty documents are turned down. Rasterise reports failure through its result and
 * hands back the pixels with the size it really used, which may differ from the one asked for. The
 * sprite file check takes the same rasterizer and adds a readable reason for each refusal.
 */
#include "platform/backend/sdl/SdlSvgRasterizer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/render/SpriteAtlas.hpp"
#include "render/SvgDocumentCases.hpp"
#include "testkit/TempDir.hpp"

namespace kolva::testing {
namespace {

TEST(SdlSvgRasterizerTest, TheDocumentsOwnSizeIsTheSizeTheLoaderRasterisesAt) {
  const SdlSvgRasterizer rasterizer;
  for (const SvgSizeCase& c : SvgSizeCases()) {
    SCOPED_TRACE(c.svg);
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(rasterizer.Rasterise(c.svg, c.width, c.height, pixels, width, height));
    // Asked for a size the loader rounds its scale to, a side may come out
    // a pixel longer (120.5 units asked at 121 pixels give 122).
    EXPECT_NEAR(width, c.width, 1);
    EXPECT_NEAR(height, c.height, 1);
    // Rounding may lengthen one side, but the other must then be exact; both being off by one
    // fails.
    EXPECT_TRUE(width == c.width || height == c.height);
  }
}

TEST(SdlSvgRasterizerTest, KeepsTheAspectRatioAndRefusesWhatIsNotAWholeSvg) {
  const SdlSvgRasterizer rasterizer;
  const std::string square =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\">"
      "<rect width=\"100\" height=\"50\" fill=\"#ff0000\"/></svg>";
  std::vector<std::uint32_t> pixels;
  int width = 0;
  int height = 0;
  // The tighter side sets the scale: min(40 / 100, 40 / 50) = 0.4, which gives 40 by 20 and not
  // the full box.
  ASSERT_TRUE(rasterizer.Rasterise(square, 40, 40, pixels, width, height));
  EXPECT_EQ(width, 40);
  EXPECT_EQ(height, 20);
  // Row 10, column 20 is the middle of the picture, index 420, away from any softened edge.
  EXPECT_EQ(pixels[static_cast<std::size_t>(10 * width + 20)], 0xFFFF0000u);
  // The six characters cut off are the closing root tag; the rectangle before it is complete, yet
  // the document is refused.
  EXPECT_FALSE(rasterizer.Rasterise(square.substr(0, square.size() - 6), 40, 40, pixels, width, height));
  EXPECT_FALSE(rasterizer.Rasterise(square, 0, 40, pixels, width, height));
  EXPECT_FALSE(rasterizer.Rasterise(square, 9000, 40, pixels, width, height));
}

TEST(SdlSvgRasterizerTest, SpriteFileCheckNamesWhatIsWrong) {
  TempDir dir;
  const struct {
    const char* name;
    std::string text;
    const char* problem;  // nullptr: passes
  } cases[] = {
      {"good", "<svg width=\"10\" height=\"10\"><circle cx=\"5\" cy=\"5\" r=\"4\" fill=\"#123456\"/></svg>", nullptr},
      {"cut", "<svg width=\"10\" height=\"10\"><circle cx=\"5\" cy=\"5\" r=\"4\"", "inside a tag"},
      {"blank", "<svg width=\"10\" height=\"10\"><g/></svg>", "draws nothing"},
  };
  const SdlSvgRasterizer rasterizer;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.Path() + "/" + c.name + ".svg";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // CheckFile reads it.
    std::ofstream(path) << c.text;
    std::string error;
    EXPECT_EQ(SpriteAtlas::CheckFile(path, rasterizer, error), c.problem == nullptr);
    if (c.problem != nullptr) {
      EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
  }
  std::string error;
  EXPECT_FALSE(SpriteAtlas::CheckFile(dir.Path() + "/absent.svg", rasterizer, error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

}  // namespace
}  // namespace kolva::testing
