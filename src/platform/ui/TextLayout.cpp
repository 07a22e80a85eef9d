/*
 * Breaks text into lines of styled runs, using widths supplied by the caller. Tokenize first turns
 * the text into words, spaces and line feeds with the tags removed; Layout then gathers touching
 * word pieces into one word and decides whether it fits. LineBuilder collects the runs and
 * measures them. Positions and widths are in the unit the measure function returns.
 */
#include "platform/ui/TextLayout.hpp"

namespace kolva {

namespace {

constexpr std::string_view OPEN_BOLD = "<b>";
constexpr std::string_view CLOSE_BOLD = "</b>";

/// A word, a space or a line feed, with its style.
struct Piece {
  enum class Kind { Word, Space, LineFeed } kind;
  std::string text;
  bool bold;
};

/// Cuts the text into pieces, applying the bold tags.
std::vector<Piece> Tokenize(std::string_view text, bool richText, bool bold) {
  std::vector<Piece> pieces;
  // Counts open tags, so nested ones close in pairs; a label that is bold as a whole starts one
  // level deep.
  int depth = bold ? 1 : 0;
  std::string word;
  bool wordBold = false;
  auto flushWord = [&]() {
    if (!word.empty()) {
      pieces.push_back({Piece::Kind::Word, word, wordBold});
      word.clear();
    }
  };
  for (std::size_t i = 0; i < text.size();) {
    // Near the end of the text compare sees a shorter piece, so a cut-off tag such as "<b" does
    // not match and is kept as text.
    if (richText && text.compare(i, OPEN_BOLD.size(), OPEN_BOLD) == 0) {
      ++depth;
      i += OPEN_BOLD.size();
      continue;
    }
    if (richText && text.compare(i, CLOSE_BOLD.size(), CLOSE_BOLD) == 0) {
      // Held at zero, so a stray closing tag does not cancel a later opening one.
      depth = depth > 0 ? depth - 1 : 0;
      i += CLOSE_BOLD.size();
      continue;
    }
    // Going byte by byte is fine for UTF-8: the bytes of a multi-byte character are all 0x80 or
    // above and cannot match a separator or a tag.
    const char c = text[i];
    const bool isBold = depth > 0;
    // A carriage return ends the word but adds no piece, so "\r\n" gives a single line feed.
    if (c == '\n' || c == ' ' || c == '\r') {
      flushWord();
      if (c == '\n') {
        pieces.push_back({Piece::Kind::LineFeed, {}, isBold});
      } else if (c == ' ') {
        pieces.push_back({Piece::Kind::Space, " ", isBold});
      }
      ++i;
      continue;
    }
    if (!word.empty() && wordBold != isBold) {
      // A style change inside a word: the word goes on as a separate run, but
      // it still wraps as one word (kept together below).
      pieces.push_back({Piece::Kind::Word, word, wordBold});
      word.clear();
    }
    if (word.empty()) {
      wordBold = isBold;
    }
    word.push_back(c);
    ++i;
  }
  flushWord();
  return pieces;
}

// Fills the last line of the block. It holds references to the block and the measure function, so
// both must outlive it.
class LineBuilder {
 public:
  LineBuilder(TextBlock& block, const TextLayout::Measure& measure) : m_Block(block), m_Measure(measure) {}

  void Append(const std::string& text, bool bold) {
    TextLine& line = Current();
    // Neighbours of the same style are joined into one run, so they are measured and later
    // rendered as one string.
    if (!line.runs.empty() && line.runs.back().bold == bold) {
      line.runs.back().text += text;
    } else {
      line.runs.push_back({text, bold, 0, 0});
    }
    m_Empty = false;
  }

  /// Measures the current line's runs and places them.
  int Finish() {
    TextLine& line = Current();
    // Placement starts again from 0 on each call, so Width can call this on a line that is still
    // growing.
    int x = 0;
    for (TextRun& run : line.runs) {
      run.x = x;
      run.width = m_Measure(run.text, run.bold);
      x += run.width;
    }
    line.width = x;
    return x;
  }

  void NewLine() {
    Finish();
    m_Block.lines.emplace_back();
    m_Empty = true;
  }

  bool IsEmpty() const { return m_Empty; }
  int Width() { return Finish(); }

 private:
  TextLine& Current() {
    if (m_Block.lines.empty()) {
      m_Block.lines.emplace_back();
    }
    return m_Block.lines.back();
  }

  TextBlock& m_Block;
  const TextLayout::Measure& m_Measure;
  // True until something is appended to the current line; Layout uses it to avoid wrapping before
  // the first word.
  bool m_Empty = true;
};

}  // namespace

TextBlock TextLayout::Layout(std::string_view text, bool richText, bool bold, int wrapWidth, const Measure& measure) {
  TextBlock block;
  const std::vector<Piece> pieces = Tokenize(text, richText, bold);
  LineBuilder line(block, measure);
  // Even an empty text yields one line, so callers can count on at least one.
  block.lines.emplace_back();
  // Spaces wait here until the next word shows whether they are needed. The pointers stay valid
  // because pieces is not changed after Tokenize.
  std::vector<const Piece*> pendingSpaces;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& piece = pieces[i];
    if (piece.kind == Piece::Kind::LineFeed) {
      // Spaces before a line feed are dropped and do not widen the line.
      pendingSpaces.clear();
      line.NewLine();
      continue;
    }
    if (piece.kind == Piece::Kind::Space) {
      pendingSpaces.push_back(&piece);
      continue;
    }
    // A word, possibly made of several style runs that touch each other.
    std::size_t end = i + 1;
    while (end < pieces.size() && pieces[end].kind == Piece::Kind::Word) {
      ++end;
    }
    // The first word of a line is placed without a check, so a word wider than the limit overflows
    // on its own line instead of causing endless breaks.
    if (wrapWidth > 0 && !line.IsEmpty()) {
      int wordWidth = 0;
      for (const Piece* s : pendingSpaces) {
        wordWidth += measure(s->text, s->bold);
      }
      for (std::size_t k = i; k < end; ++k) {
        wordWidth += measure(pieces[k].text, pieces[k].bold);
      }
      // With 10 per character and a limit of 45, "aa bb" needs 20 + 30 = 50, so "bb" moves down
      // and the space between is dropped. At a limit of 50 it would still fit.
      if (line.Width() + wordWidth > wrapWidth) {
        pendingSpaces.clear();
        line.NewLine();
      }
    }
    for (const Piece* s : pendingSpaces) {
      line.Append(s->text, s->bold);
    }
    pendingSpaces.clear();
    for (std::size_t k = i; k < end; ++k) {
      line.Append(pieces[k].text, pieces[k].bold);
    }
    // The loop's own increment then moves on to the piece after the word.
    i = end - 1;
  }
  // Spaces at the very end of the text are kept and count towards the width of the last line,
  // without a wrap check.
  for (const Piece* s : pendingSpaces) {
    line.Append(s->text, s->bold);
  }
  // NewLine finishes only the line it closes, so the last one must be measured here before the
  // widest is sought.
  line.Finish();
  for (const TextLine& l : block.lines) {
    block.width = l.width > block.width ? l.width : block.width;
  }
  return block;
}

// Removes each tag it meets without checking that they pair up: "a<b>b</b>" and "a</b>b" both
// become "ab".
std::string TextLayout::StripTags(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, OPEN_BOLD.size(), OPEN_BOLD) == 0) {
      i += OPEN_BOLD.size();
    } else if (text.compare(i, CLOSE_BOLD.size(), CLOSE_BOLD) == 0) {
      i += CLOSE_BOLD.size();
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

}  // namespace kolva
