#pragma once

#include <fmt/core.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Graphic.hpp"

namespace kolva {

class ComponentRegistry;
class Texture;

/// Where the lines of a label sit inside its rectangle, across.
enum class TextAlignX : unsigned char { Left, Center, Right };
/// Where the block of lines sits inside its rectangle, up and down.
enum class TextAlignY : unsigned char { Top, Middle, Bottom };

/// A text label: UTF-8 text in a TrueType font at a size in canvas units,
/// tinted by its colour, aligned in its rectangle, with line feeds, optional
/// wrapping at the rectangle's width and "<b>…</b>" bold runs (rich text).
///
/// The label is rasterised into a texture of its own when it is drawn, and
/// again only when its text, size, style, font, wrap width or the canvas
/// scale changed (a colour change or a fade never re-rasterises). A font
/// file that cannot be opened is reported once and the label draws nothing.
class Text final : public Graphic {
  KOLVA_COMPONENT(Text, Graphic)

  /// Registers "Text" for templates: "text", "fontSize", "font" (a TrueType
  /// file; default: the display font, Comfortaa, falling back to DejaVu Sans), "bold", "richText", "wrap", "alignX"
  /// ("Left", "Center", "Right"), "alignY" ("Top", "Middle", "Bottom"), "color", "raycastTarget"; every field optional.
  static void Register(ComponentRegistry& registry);

  Text();
  ~Text() override;

  const std::string& GetText() const { return m_Text; }
  /// Sets the text; setting the same text again changes nothing. Copied into
  /// the label's own buffer, which keeps its size: a label whose text changes
  /// every step (a score) allocates nothing once it has held its longest.
  void SetText(std::string_view text);
  /// Sets the text formatted with fmt's `{}` rules ("Score {0}"), without
  /// allocating: formatted into a buffer on the stack, then as SetText. A
  /// result longer than MAX_FORMATTED bytes is cut there.
  template <class... Args>
  void SetTextFormat(fmt::format_string<Args...> format, Args&&... args) {
    char buffer[MAX_FORMATTED];
    const auto result = fmt::format_to_n(buffer, sizeof buffer, format, std::forward<Args>(args)...);
    SetText(std::string_view(buffer, std::min(result.size, sizeof buffer)));
  }
  static constexpr std::size_t MAX_FORMATTED = 256;

  /// Font size in canvas units (default 36).
  float GetFontSize() const { return m_FontSize; }
  void SetFontSize(float size);
  /// The largest font size a template may give (in canvas pixels: a glyph
  /// taller than a 1080-pixel screen is a slip of the author's).
  static constexpr float MAX_FONT_SIZE = 1000.0f;
  /// Path of a TrueType file; empty (default): the default face.
  const std::string& GetFontPath() const { return m_FontPath; }
  void SetFontPath(std::string path);
  /// The whole label in bold.
  bool IsBold() const { return m_Bold; }
  void SetBold(bool bold);
  /// Whether "<b>" tags are read (default true); otherwise they are shown.
  bool IsRichText() const { return m_RichText; }
  void SetRichText(bool rich);
  /// Wraps words at the rectangle's width (default false).
  bool IsWrapping() const { return m_Wrap; }
  void SetWrapping(bool wrap);

  TextAlignX GetAlignX() const { return m_AlignX; }
  TextAlignY GetAlignY() const { return m_AlignY; }
  void SetAlignment(TextAlignX x, TextAlignY y);

  /// Times this label was rasterised (tests, benchmarks).
  std::uint64_t GetRasterCount() const { return m_RasterCount; }
  /// Pixel size of the last raster (0 × 0 when nothing is drawn).
  int GetRasterWidth() const { return m_RasterWidth; }
  int GetRasterHeight() const { return m_RasterHeight; }

  void DrawGraphic(Renderer& renderer, UiSystem& ui, const RectF& screenRect, float scale) override;

 private:
  void Invalidate() { ++m_Version; }
  /// Lays the label out and draws it into a new texture for `pixelSize` and
  /// `wrapWidth` (0: no wrapping): the faces, the layout, the lines.
  void Rasterize(Renderer& renderer, UiSystem& ui, int pixelSize, int wrapWidth);
  /// Notes what the next raster is made for and drops the current one.
  void ForgetRaster(const Renderer& renderer, int pixelSize, int wrapWidth);

  std::string m_Text;
  std::string m_FontPath;
  float m_FontSize = 36.0f;
  bool m_Bold = false;
  bool m_RichText = true;
  bool m_Wrap = false;
  TextAlignX m_AlignX = TextAlignX::Left;
  TextAlignY m_AlignY = TextAlignY::Top;

  // What the current raster was made from.
  std::uint64_t m_Version = 1;
  std::uint64_t m_RasterVersion = 0;
  int m_RasterPixelSize = 0;
  int m_RasterWrapWidth = 0;
  const Renderer* m_RasterRenderer = nullptr;
  std::unique_ptr<Texture> m_Texture;
  int m_RasterWidth = 0;
  int m_RasterHeight = 0;
  std::uint64_t m_RasterCount = 0;
};

}  // namespace kolva
