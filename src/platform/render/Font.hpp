#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kolva {

/// One TrueType face opened at one pixel size and style by a backend's
/// FontLibrary, which owns it: it lives as long as the library (that is, as
/// long as the renderer that offers the library). Main thread.
class Font {
 public:
  Font() = default;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  virtual ~Font() = default;

  /// Advance width in pixels of a UTF-8 string (0 for an empty one).
  virtual int MeasureWidth(std::string_view utf8) const = 0;
  /// Distance in pixels between the tops of two lines.
  virtual int GetLineSkip() const = 0;
  /// Height in pixels of one line of glyphs.
  virtual int GetHeight() const = 0;
  /// Whether the face has a glyph of its own for `codePoint`.
  virtual bool HasGlyph(std::uint32_t codePoint) const = 0;
  /// Renders a UTF-8 string in white with smooth edges into `argb`
  /// (0xAARRGGBB per pixel, straight alpha, `width` per row). False when
  /// nothing was drawn.
  virtual bool Render(std::string_view utf8, std::vector<std::uint32_t>& argb, int& width, int& height) const = 0;

  /// Whether the face has a glyph of its own for every character of a UTF-8
  /// string (no missing-glyph boxes); line breaks need none. A malformed
  /// sequence counts as missing.
  bool Covers(std::string_view utf8) const;
};

}  // namespace kolva
