/*
 * Feeds SVG text to SvgDocument::Read, which returns whether the document is whole and has a
 * usable size, and gives back a width and height or a reason. Accepted sizes come from the shared
 * SvgSizeCases table, while refusals and the parsing corner cases are written out here. The last
 * test reads a sprite from the test data directory and cuts it at each possible length.
 */
#include "platform/render/SvgDocument.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "render/SvgDocumentCases.hpp"

namespace kolva::testing {
namespace {

// A fractional size rounds up, so 200.5 by 150.4 becomes 201 by 151. A missing side is taken from
// the viewBox by itself, without keeping the aspect ratio: width 300 with a 100 by 50 viewBox
// gives 300 by 50.
TEST(SvgDocumentTest, SizeComesFromWidthHeightAndViewBoxAsTheRasteriserSizesIt) {
  for (const SvgSizeCase& c : SvgSizeCases()) {
    SCOPED_TRACE(c.svg);
    int width = 0;
    int height = 0;
    std::string error;
    ASSERT_TRUE(SvgDocument::Read(c.svg, width, height, error)) << error;
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
  }
}

TEST(SvgDocumentTest, DocumentsWithoutASizeOrCutShortAreRefusedWithAReason) {
  const struct {
    const char* svg;
    const char* reason;
  } cases[] = {
      {"", "no <svg>"},
      {"this is not svg at all", "no <svg>"},
      {"<svg width=\"10em\" height=\"10ex\"></svg>", "no width and height"},
      {"<svg><rect width=\"5\" height=\"5\"/></svg>", "no width and height"},
      {"<svg width=\" 40 \" height=\"+20\"></svg>", "no width and height"},
      {"<svg width=\"0\" height=\"20\"></svg>", "no area"},
      {"<svg width=\"-5\" height=\"20\" viewBox=\"0 0 -5 20\"></svg>", "no area"},
      {"<svg width=\"8193\" height=\"20\"></svg>", "over 8192"},
      {"<svg width=\"8192.5\" height=\"20\"></svg>", "over 8192"},
      {"<svg", "inside a tag"},
      {"<svg width=\"20\" height=\"20\"><rect width=\"5\" height=\"5\"/>", "<svg> is not closed"},
      {"<svg width=\"20\" height=\"20\"><g><path d=\"M0 0L5 5\"/></svg>", "</svg> closes"},
      {"<svg width=\"20\" height=\"20\"><!-- cut", "comment is not closed"},
      {"<svg width=\"20\" height=\"20\"><path d=\"M0 0 L5", "inside a tag"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.svg);
    int width = -1;
    int height = -1;
    std::string error;
    EXPECT_FALSE(SvgDocument::Read(c.svg, width, height, error));
    // The reason is matched as a part of the message, so the words around it may change but these
    // fragments may not.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

// Counted as an element, either <g> here would leave a tag open and the document refused.
TEST(SvgDocumentTest, CommentsDeclarationsAndQuotedBracketsAreNotMarkup) {
  const std::string svg =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE svg>\n<!-- <g> -->\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width='30' height=\"10\">"
      "<text x=\"1\">a > b</text><![CDATA[ <g> ]]><desc title=\"x > y\"/></svg>\n";
  int width = 0;
  int height = 0;
  std::string error;
  ASSERT_TRUE(SvgDocument::Read(svg, width, height, error)) << error;
  EXPECT_EQ(width, 30);
  EXPECT_EQ(height, 10);
}

// However a real sprite is cut short, the cut is found: the rasteriser
// would otherwise draw the part it got, or nothing.
TEST(SvgDocumentTest, EveryTruncationOfAShippedSpriteIsRefused) {
  std::ifstream in(KOLVA_TEST_DATA_DIR "/sprites/steed/run_0.svg", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string svg = text.str();
  // Trailing newlines and spaces go first: a cut inside them would leave a complete document,
  // which Read rightly accepts.
  while (!svg.empty() && (svg.back() == '\n' || svg.back() == ' ')) {
    svg.pop_back();
  }
  int width = 0;
  int height = 0;
  std::string error;
  ASSERT_TRUE(SvgDocument::Read(svg, width, height, error)) << error;
  ASSERT_GT(svg.size(), 200u);
  // The longest cut drops just the last character of the closing tag.
  for (std::size_t length = 0; length < svg.size(); ++length) {
    ASSERT_FALSE(SvgDocument::Read(std::string_view(svg).substr(0, length), width, height, error))
        << "cut at " << length << ": ..." << svg.substr(length > 40 ? length - 40 : 0, 40);
  }
}

}  // namespace
}  // namespace kolva::testing
