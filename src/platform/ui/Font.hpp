#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kolva {

/// One TrueType face opened at one pixel size and style (SDL2_ttf behind the
/// scenes). Made and owned by the FontCache; lives as long as the cache.
class Font final {
 public:
  /// Opens `path` at `pixelSize`; `syntheticBold` emboldens a regular face.
  /// Returns nullptr and fills `error` when the file cannot be opened. The
  /// FontCache calls this; the TrueType library must be initialised.
  static std::unique_ptr<Font> Open(const std::string& path, int pixelSize, bool syntheticBold, std::string& error);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// Advance width in pixels of a UTF-8 string (0 for an empty one).
  int MeasureWidth(std::string_view utf8) const;
  /// Distance in pixels between the tops of two lines.
  int GetLineSkip() const;
  /// Height in pixels of one line of glyphs.
  int GetHeight() const;
  /// Whether the face has a glyph of its own for every character of a UTF-8
  /// string (no missing-glyph boxes). A malformed sequence counts as missing.
  bool Covers(std::string_view utf8) const;
  /// Renders a UTF-8 string in white with smooth edges into `argb`
  /// (0xAARRGGBB per pixel, `width` per row). False when nothing was drawn.
  bool Render(std::string_view utf8, std::vector<std::uint32_t>& argb, int& width, int& height) const;

 private:
  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> m_Impl;
};

}  // namespace kolva
