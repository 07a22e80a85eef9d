/*
 * Checks text from layout rules to drawn pixels. The layout tests use a made-up measure, so
 * expected widths can be worked out by hand; the label tests draw real fonts and count lit pixels
 * or rasters. A label is rasterised when it is drawn and not when it is changed, so tests that
 * count rasters draw after each change, and once more to see that nothing is redone. The font
 * tests cover the choice of face, the fallback and files that cannot be loaded.
 */
#include "platform/ui/Text.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "UiFixture.hpp"
#include "platform/io/LogCapture.hpp"
#include "platform/render/Font.hpp"
#include "platform/render/FontLibrary.hpp"
#include "platform/ui/FontCache.hpp"
#include "platform/ui/TextLayout.hpp"
#include "testkit/AllocationCounter.hpp"
#include "testkit/TempDir.hpp"

namespace kolva::testing {
namespace {

/// Every byte is 10 pixels wide, bold bytes 12: easy to reason about.
int FakeMeasure(std::string_view text, bool bold) {
  return static_cast<int>(text.size()) * (bold ? 12 : 10);
}

// Writes a block as one string: a bar before each line and brackets around each bold run. An empty
// line shows as a bare bar, so "a\n\nb" reads "|a||b".
std::string Describe(const TextBlock& block) {
  std::string out;
  for (const TextLine& line : block.lines) {
    out += "|";
    for (const TextRun& run : line.runs) {
      out += run.bold ? "[" + run.text + "]" : run.text;
    }
  }
  return out;
}

TEST(TextLayoutRules, LineFeedsBoldTagsAndWrapping) {
  // A wrap of 0 means no limit. With 75, "aaa bbb" (70) fits and adding " ccc" (110) does not;
  // with 69 even two words are too wide. In the split word, "ab" takes 20 and bold "cd" 24, so 44
  // fits into 45 and the word stays whole. An unclosed bold tag runs to the end, a stray closing
  // tag is dropped and other tags stay as text.
  const struct {
    const char* text;
    bool rich;
    int wrap;
    const char* expected;
  } cases[] = {
      {"one line", true, 0, "|one line"},
      {"two\nlines", true, 0, "|two|lines"},
      {"a\n\nb", true, 0, "|a||b"},
      {"<b>Build:</b> 1.0.3 | <b>X1</b>", true, 0, "|[Build:] 1.0.3 | [X1]"},
      {"<b>Build:</b> 1.0.3", false, 0, "|<b>Build:</b> 1.0.3"},
      {"<b>open bold", true, 0, "|[open bold]"},
      {"stray</b> close", true, 0, "|stray close"},
      {"<i>other</i> tags", true, 0, "|<i>other</i> tags"},
      {"aaa bbb ccc", true, 75, "|aaa bbb|ccc"},  // "aaa bbb" is 70 wide
      {"aaa bbb ccc", true, 69, "|aaa|bbb|ccc"},
      {"toolongword x", true, 50, "|toolongword|x"},  // a long word stands alone
      {"ab<b>cd</b> ef", true, 45, "|ab[cd]|ef"},     // a word split by a tag wraps as one
      {"One Ethernity\nLater", true, 0, "|One Ethernity|Later"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Describe(TextLayout::Layout(c.text, c.rich, false, c.wrap, FakeMeasure)), c.expected);
  }
}

TEST(TextLayoutRules, RunsArePlacedOneAfterAnotherAndTheBlockIsAsWideAsItsWidestLine) {
  const TextBlock block = TextLayout::Layout("<b>FPS:</b>59\nx", true, false, 0, FakeMeasure);
  ASSERT_EQ(block.lines.size(), 2u);
  ASSERT_EQ(block.lines[0].runs.size(), 2u);
  // Four bold bytes take 4 × 12 = 48, which is where the next run starts; "59" adds 20 for a line
  // of 68. The second line is only 10 wide, so the first sets the width of the block.
  EXPECT_EQ(block.lines[0].runs[0].width, 48);
  EXPECT_EQ(block.lines[0].runs[1].x, 48);
  EXPECT_EQ(block.lines[0].width, 68);
  EXPECT_EQ(block.width, 68);
  EXPECT_EQ(TextLayout::StripTags("<b>Build:</b> 1"), "Build: 1");
}

class TextTest : public UiFixture {
 protected:
  Text& MakeLabel(const std::string& text, Vec2 position = {0, 0}, Vec2 size = {600, 100}) {
    // The canvas is made with the first label and shared by the later ones, so a change to it
    // reaches every label of the test.
    if (m_Root == nullptr) {
      m_Root = &MakeCanvas();
    }
    // Anchored at the bottom left: with the default position and size the label covers columns 0
    // to 599 and rows 620 to 719 of the picture.
    GameObject& o = MakeRect(*m_Root, "label", {0, 0}, position, size);
    auto& label = o.AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(32.0f);
    return label;
  }

  /// Pixels in the rectangle (screen pixels) that differ clearly from black.
  static int LitPixels(const PixelImage& image, int x0, int y0, int x1, int y1) {
    int lit = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const Rgba8 p = image.At(x, y);
        // The three channels add up to at most 765; a sum of 150 or less counts as dark, which
        // leaves out faint glyph edges. The right and bottom limits are not included.
        lit += (p.r + p.g + p.b > 150) ? 1 : 0;
      }
    }
    return lit;
  }

 private:
  GameObject* m_Root = nullptr;
};

TEST_F(TextTest, LabelIsRasterisedOnlyWhenTextSizeOrStyleChanges) {
  Text& label = MakeLabel("Score 0");
  Text& other = MakeLabel("1-1", {0, 200});
  DrawUiWithoutPixels();
  EXPECT_EQ(Ui().GetTextRasterCount(), 2u);

  DrawUiWithoutPixels();
  // None of these three changes affects the glyph pixels: colour and position are applied when the
  // finished raster is drawn, and setting an equal text is no change.
  label.SetText("Score 0");              // the same text
  label.SetColor(Color(1, 0, 0, 0.5f));  // a fade
  label.GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition({5, 5});
  DrawUiWithoutPixels();
  EXPECT_EQ(Ui().GetTextRasterCount(), 2u);

  // The changes add up on the same label. The canvas scale has to stay last: it makes both labels
  // anew, and the other label is expected to stand at one raster in all cases before it.
  const struct {
    const char* change;
    std::function<void()> apply;
  } changes[] = {
      {"text", [&] { label.SetText("Score 10"); }},
      {"size", [&] { label.SetFontSize(40.0f); }},
      {"bold", [&] { label.SetBold(true); }},
      {"wrap", [&] { label.SetWrapping(true); }},
      {"canvas scale",
       [&] {
         label.GetGameObject().GetParent()->GetComponent<Canvas>()->SetScaleMode(CanvasScaleMode::ScaleWithScreenSize);
       }},
  };
  std::uint64_t expected = 2;
  for (const auto& c : changes) {
    SCOPED_TRACE(c.change);
    c.apply();
    DrawUiWithoutPixels();
    // The second draw must add nothing; the total goes 3, 4, 5, 6 and then 8, as the canvas scale
    // costs two.
    DrawUiWithoutPixels();
    const bool both = c.change == std::string("canvas scale");
    expected += both ? 2 : 1;
    EXPECT_EQ(Ui().GetTextRasterCount(), expected);
    EXPECT_EQ(other.GetRasterCount(), both ? 2u : 1u);
  }
}

TEST_F(TextTest, AScoreFormattedEveryStepAllocatesNothingAndRasterisesOncePerChange) {
  Text& score = MakeLabel("");
  score.SetTextFormat("Score {0}", 999999);  // the longest it gets: the buffer grows once
  // Draws the first text now, so that its raster is part of the starting count.
  DrawUiWithoutPixels();
  const std::uint64_t rasters = score.GetRasterCount();
  const std::uint64_t before = AllocationCounter::News();
  for (int points = 0; points < 100; ++points) {
    // Ten scores, 100000 to 100009, are each set ten times. All have as many digits as 999999, so
    // the text fits the buffer that has already grown.
    score.SetTextFormat("Score {0}", 100000 + points / 10);
  }
  EXPECT_EQ(AllocationCounter::News() - before, 0u);
  EXPECT_EQ(score.GetText(), "Score 100009");
  DrawUiWithoutPixels();
  DrawUiWithoutPixels();
  // The score changed several times but nothing was drawn in between, so only the last text is
  // rasterised, and the second draw reuses it.
  EXPECT_EQ(score.GetRasterCount(), rasters + 1);
  score.SetTextFormat("Score {0}", 100009);  // the same score again
  DrawUiWithoutPixels();
  EXPECT_EQ(score.GetRasterCount(), rasters + 1);
}

TEST_F(TextTest, CyrillicTurkishAndLatinDiacriticsDrawGlyphs) {
  const char* samples[] = {"Привет, мир", "İstanbul ğüşöçı", "Zażółć gęślą jaźń", "Größe Ñandú"};
  Text& label = MakeLabel("");
  FontLibrary& fonts = *Offscreen().GetFontLibrary();
  const Font* font = Ui().GetFonts().Get(fonts, "", 32, false);
  const Font* bold = Ui().GetFonts().Get(fonts, "", 32, true);
  ASSERT_NE(font, nullptr);
  ASSERT_NE(bold, nullptr);
  // Shows that Covers can say no; otherwise the positive checks below would prove little.
  EXPECT_FALSE(font->Covers("\xE6\xBC\xA2"));  // a CJK character: no glyph of its own
  for (const char* sample : samples) {
    SCOPED_TRACE(sample);
    EXPECT_TRUE(font->Covers(sample));
    EXPECT_TRUE(bold->Covers(sample));
    label.SetText(sample);
    const PixelImage image = DrawUi();
    EXPECT_GT(label.GetRasterWidth(), 100);
    EXPECT_GT(LitPixels(image, 0, 620, 600, 720), 200);
  }
}

TEST_F(TextTest, BoldRunsAreWiderThanRegularOnes) {
  Text& regular = MakeLabel("Build: 1.0.3");
  Text& rich = MakeLabel("<b>Build:</b> 1.0.3", {0, 200});
  Text& plain = MakeLabel("<b>Build:</b> 1.0.3", {0, 400});
  plain.SetRichText(false);
  DrawUi();
  // Both show the same characters, so the extra width comes from the bold part alone. The label
  // without rich text is wider still by the seven characters of its two tags.
  EXPECT_GT(rich.GetRasterWidth(), regular.GetRasterWidth());
  EXPECT_GT(plain.GetRasterWidth(), rich.GetRasterWidth());  // tags shown as characters
}

TEST_F(TextTest, LineFeedsAndWrappingMakeTallerLabels) {
  Text& one = MakeLabel("a few moments later");
  Text& two = MakeLabel("a few\nmoments later", {0, 200});
  Text& wrapped = MakeLabel("a few moments later", {0, 400}, {120, 300});
  wrapped.SetWrapping(true);
  DrawUi();
  // One and a half times the single line's height leaves room for spacing while still telling two
  // lines from one. A width of 120 has to break the same words into more lines than the line feed
  // does.
  EXPECT_GT(two.GetRasterHeight(), one.GetRasterHeight() * 3 / 2);
  EXPECT_GT(wrapped.GetRasterHeight(), two.GetRasterHeight());
  EXPECT_LE(wrapped.GetRasterWidth(), 120 + 40);  // the long word may stick out a little
}

TEST_F(TextTest, AlignmentPlacesTheTextInsideItsRect) {
  Text& label = MakeLabel("Hi", {0, 0}, {1280, 100});
  label.SetAlignment(TextAlignX::Right, TextAlignY::Middle);
  const PixelImage right = DrawUi();
  // The rectangle spans the whole screen width, so a short text on the right leaves the left half
  // dark, and the other way round after the change.
  EXPECT_EQ(LitPixels(right, 0, 620, 640, 720), 0);
  EXPECT_GT(LitPixels(right, 1180, 620, 1280, 720), 20);
  label.SetAlignment(TextAlignX::Left, TextAlignY::Top);
  const PixelImage left = DrawUi();
  EXPECT_GT(LitPixels(left, 0, 620, 100, 720), 20);
  EXPECT_EQ(LitPixels(left, 640, 620, 1280, 720), 0);
}

TEST_F(TextTest, MissingFontIsReportedOnceByNameAndTheLabelDrawsNothing) {
  LogCapture log;
  Text& label = MakeLabel("Hours later...");
  label.SetFontPath("/nonexistent/fonts/Missing.ttf");
  Text& fine = MakeLabel("still drawn", {0, 300});
  PixelImage image = DrawUi();
  // A changed text makes the label rasterise again, which tries the font again; the error must
  // still be logged only once over all three draws.
  label.SetText("changed");
  image = DrawUi();
  DrawUi();
  const std::vector<std::string> errors = log.At(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("/nonexistent/fonts/Missing.ttf"), std::string::npos);
  EXPECT_EQ(LitPixels(image, 0, 620, 600, 720), 0);
  EXPECT_GT(fine.GetRasterWidth(), 0);
  // At height 300 this label covers rows 320 to 419, so a font that fails for one label leaves the
  // others drawn.
  EXPECT_GT(LitPixels(image, 0, 320, 600, 420), 50);
  RunSteps(2);  // the game goes on
}

TEST_F(TextTest, UnreadableFontFileIsReportedOnceByNameAndTheLabelDrawsNothing) {
  const TempDir dir;
  const std::string path = dir.File("Broken.ttf");
  {
    std::ofstream junk(path, std::ios::binary);
    junk << "this is not a TrueType font";
  }
  LogCapture log;
  Text& label = MakeLabel("Hours later...");
  label.SetFontPath(path);
  const PixelImage image = DrawUi();
  // Another size asks for the same file again, and the failure must not be reported a second time.
  label.SetFontSize(40.0f);
  DrawUi();
  const std::vector<std::string> errors = log.At(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(path), std::string::npos);
  EXPECT_EQ(LitPixels(image, 0, 620, 600, 720), 0);
  EXPECT_EQ(label.GetRasterWidth(), 0);
}

TEST(FontSearch, FindsTheDisplayFontFirstAndDejaVuAsItsFallback) {
  std::string regular;
  std::string bold;
  FontCache::FindDefaultFonts(regular, bold);
  // Only the file names are compared, as the folder depends on the machine.
  EXPECT_NE(regular.find("Comfortaa-Regular.ttf"), std::string::npos);
  EXPECT_NE(bold.find("Comfortaa-Bold.ttf"), std::string::npos);
  FontCache::FindFamily(FontCache::FALLBACK, regular, bold);
  EXPECT_NE(regular.find("DejaVuSans.ttf"), std::string::npos);
  EXPECT_NE(bold.find("DejaVuSans-Bold.ttf"), std::string::npos);
}

// A label in the default face is drawn in the display font when it has
// every glyph of the text, else whole in the fallback (a heart the rounded
// face lacks): never with a missing-glyph box, never two faces in a line.
TEST_F(TextTest, ALabelTheDisplayFontCannotShowIsDrawnWholeInTheFallback) {
  FontLibrary& library = *Offscreen().GetFontLibrary();
  FontCache& fonts = Ui().GetFonts();
  Font* display = fonts.Get(library, "", 32, false);
  ASSERT_NE(display, nullptr);
  const std::string heart = "Love \xE2\x99\xA5";
  // The cache gives the same pointer for the same face, size and weight, so comparing pointers
  // tells which face was chosen.
  EXPECT_EQ(fonts.GetFor(library, "", 32, false, "Love"), display);
  Font* chosen = fonts.GetFor(library, "", 32, false, heart);
  ASSERT_NE(chosen, nullptr);
  EXPECT_NE(chosen, display);
  EXPECT_TRUE(chosen->Covers(heart));
  Text& label = MakeLabel(heart);
  DrawUi();
  // The raster is as wide as the whole text measured in the fallback, "Love" included. This holds
  // because MakeLabel sets the same size of 32 that was asked of the cache.
  EXPECT_EQ(label.GetRasterWidth(), chosen->MeasureWidth(heart));
}

// Every text of the dictionary, in every language, is drawn in the display
// font itself, regular and bold: a caption never changes face (and so size)
// from one language to the next.
TEST_F(TextTest, TheDisplayFontShowsEveryTextOfTheDictionary) {
  FontLibrary& library = *Offscreen().GetFontLibrary();
  FontCache& fonts = Ui().GetFonts();
  // Without this check the test could pass on the coverage of some other default face.
  ASSERT_NE(fonts.GetDefaultRegularPath().find("Comfortaa"), std::string::npos);
  Font* regular = fonts.Get(library, "", 32, false);
  Font* bold = fonts.Get(library, "", 32, true);
  ASSERT_NE(regular, nullptr);
  ASSERT_NE(bold, nullptr);
  std::ifstream in(KOLVA_TEST_DATA_DIR "/text/localization.txt");
  ASSERT_TRUE(in.good());
  std::string line;
  int cells = 0;
  while (std::getline(in, line)) {
    std::size_t start = line.find(';');  // the key is not shown
    while (start != std::string::npos) {
      const std::size_t end = line.find(';', start + 1);
      // For "key;A;B" the separators are at 3 and 5: the first cell starts at 4 with length 5 - 3
      // - 1 = 1, and the last one runs to the end of the line. A line without a separator adds no
      // cell.
      const std::string cell = line.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
      EXPECT_TRUE(regular->Covers(cell) && bold->Covers(cell)) << cell;
      ++cells;
      start = end;
    }
  }
  // Guards against passing on a file that is empty or has no separators, where the loop would
  // check nothing.
  EXPECT_GT(cells, 200);
}

}  // namespace
}  // namespace kolva::testing
