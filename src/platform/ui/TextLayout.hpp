#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kolva {

/// A piece of one line in one style, placed `x` pixels from the line's start.
struct TextRun final {
  std::string text;
  bool bold = false;
  int x = 0;
  int width = 0;
};

/// One laid-out line.
struct TextLine final {
  std::vector<TextRun> runs;
  int width = 0;
};

/// A whole label laid out: lines from the top, the widest line's width.
struct TextBlock final {
  std::vector<TextLine> lines;
  int width = 0;
};

/// Splits a label into styled runs and lines: line feeds start a new line,
/// "<b>" and "</b>" switch bold on and off (rich text; other tags are shown
/// as written), and with a wrap width words move to the next line when the
/// line would grow past it. A word wider than the wrap width stands alone on
/// its line. Pure: widths come from a measuring function.
class TextLayout final {
 public:
  /// Width in pixels of `text` drawn in the regular or bold face.
  using Measure = std::function<int(std::string_view text, bool bold)>;

  /// Lays out `text`. `wrapWidth` <= 0: no wrapping. `bold`: the whole label
  /// starts bold.
  static TextBlock Layout(std::string_view text, bool richText, bool bold, int wrapWidth, const Measure& measure);

  /// The text with rich-text tags removed (what a reader sees).
  static std::string StripTags(std::string_view text);
};

}  // namespace kolva
