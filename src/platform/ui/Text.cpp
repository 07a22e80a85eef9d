/*
 * Draws a label from a texture that holds the whole laid-out text in white, tinted when drawn.
 * DrawGraphic compares the version, pixel size, wrap width and renderer with those of the last
 * raster and calls Rasterize only when one differs. Rasterize lays the text out in runs, renders
 * each with the regular or bold face, merges them into one pixel buffer and uploads it. Colour and
 * vertical alignment are applied at drawing, so changing them needs no new raster.
 */
#include "platform/ui/Text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/data/DataNode.hpp"
#include "platform/render/Font.hpp"
#include "platform/render/FontLibrary.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/ui/FontCache.hpp"
#include "platform/ui/TextLayout.hpp"
#include "platform/ui/UiSystem.hpp"

namespace kolva {

namespace {

/// The faces a label draws with: the regular one, and the bold one looked
/// up the first time a bold run needs it (the regular one when there is
/// none).
class LabelFaces final {
 public:
  LabelFaces(FontCache& fonts, FontLibrary& library, const std::string& path, int pixelSize, const std::string& text)
      : m_Fonts(fonts),
        m_Library(library),
        m_Path(path),
        m_PixelSize(pixelSize),
        m_Text(text),
        m_Regular(fonts.GetFor(library, path, pixelSize, false, text)) {}

  /// nullptr when the label's font cannot be had.
  Font* Regular() const { return m_Regular; }
  /// The face of a run; only after Regular() was found.
  Font& For(bool bold) {
    // The regular face is dereferenced unchecked, which is why Rasterize leaves early when there
    // is none.
    if (!bold) {
      return *m_Regular;
    }
    // When no bold face is found the pointer stays null, so each later bold run asks the cache
    // again.
    if (m_Bold == nullptr) {
      m_Bold = m_Fonts.GetFor(m_Library, m_Path, m_PixelSize, true, m_Text);
    }
    return m_Bold != nullptr ? *m_Bold : *m_Regular;
  }

 private:
  FontCache& m_Fonts;
  FontLibrary& m_Library;
  // The path and the text are held by reference, so both strings must outlive this object;
  // Rasterize passes the label's own members.
  const std::string& m_Path;
  int m_PixelSize;
  const std::string& m_Text;
  Font* m_Regular;
  Font* m_Bold = nullptr;
};

/// The label's pixels, straight-alpha ARGB, `width` × `height`.
struct LabelRaster {
  int width;
  int height;
  std::vector<std::uint32_t> pixels;
};

/// Where a line of `lineWidth` starts in a raster `width` wide.
int LineLeft(TextAlignX align, int lineWidth, int width) {
  if (align == TextAlignX::Center) {
    // A line wider than the raster would give a negative start, which BlitRun clips.
    return (width - lineWidth) / 2;
  }
  return align == TextAlignX::Right ? width - lineWidth : 0;
}

/// Copies a rendered run of `rw` × `rh` pixels into `raster` with its top
/// left corner at (`left`, `top`), clipped to the raster. The glyphs are
/// white: where two runs touch, the stronger coverage stays.
void BlitRun(const std::vector<std::uint32_t>& run, int rw, int rh, int left, int top, LabelRaster& raster) {
  // Rows are clipped at the bottom only, so `top` must not be negative; DrawLines passes zero or a
  // positive multiple of the line skip.
  for (int y = 0; y < rh && top + y < raster.height; ++y) {
    for (int x = 0; x < rw; ++x) {
      const int px = left + x;
      if (px < 0 || px >= raster.width) {
        continue;
      }
      const std::uint32_t src =
          run[static_cast<std::size_t>(y) * static_cast<std::size_t>(rw) + static_cast<std::size_t>(x)];
      std::uint32_t& dst = raster.pixels[static_cast<std::size_t>(top + y) * static_cast<std::size_t>(raster.width) +
                                         static_cast<std::size_t>(px)];
      // The top byte is alpha. Keeping the larger one stops the empty margin of a run from erasing
      // the edge of its neighbour.
      if ((src >> 24) > (dst >> 24)) {
        dst = src;
      }
    }
  }
}

/// Renders every run of every line of `block` into `raster`, a line each
/// `lineSkip` pixels, placed by `align`.
void DrawLines(const TextBlock& block, LabelFaces& faces, int lineSkip, TextAlignX align, LabelRaster& raster) {
  // One buffer serves all runs, which saves an allocation for each.
  std::vector<std::uint32_t> run;
  for (std::size_t li = 0; li < block.lines.size(); ++li) {
    const TextLine& line = block.lines[li];
    const int left = LineLeft(align, line.width, raster.width);
    const int top = static_cast<int>(li) * lineSkip;
    for (const TextRun& r : line.runs) {
      int rw = 0;
      int rh = 0;
      if (faces.For(r.bold).Render(r.text, run, rw, rh)) {
        // The run's x counts from the start of its line, so the line's aligned left edge is added.
        BlitRun(run, rw, rh, left + r.x, top, raster);
      }
    }
  }
}

}  // namespace

Text::Text() = default;
Text::~Text() = default;

void Text::SetText(std::string_view text) {
  // Setting the same text again does not invalidate, so a label may be set every frame without
  // being rasterised anew.
  if (text != m_Text) {
    m_Text.assign(text);
    Invalidate();
  }
}

void Text::SetFontSize(float size) {
  // Negative sizes become 0, for which Rasterize makes no texture.
  size = std::max(size, 0.0f);
  if (size != m_FontSize) {
    m_FontSize = size;
    Invalidate();
  }
}

void Text::SetFontPath(std::string path) {
  if (path != m_FontPath) {
    m_FontPath = std::move(path);
    Invalidate();
  }
}

void Text::SetBold(bool bold) {
  if (bold != m_Bold) {
    m_Bold = bold;
    Invalidate();
  }
}

void Text::SetRichText(bool rich) {
  if (rich != m_RichText) {
    m_RichText = rich;
    Invalidate();
  }
}

void Text::SetWrapping(bool wrap) {
  if (wrap != m_Wrap) {
    m_Wrap = wrap;
    Invalidate();
  }
}

void Text::SetAlignment(TextAlignX x, TextAlignY y) {
  if (x != m_AlignX) {
    m_AlignX = x;
    Invalidate();  // lines are placed inside the raster
  }
  // Vertical alignment only moves the finished raster, so it does not invalidate.
  m_AlignY = y;
}

void Text::DrawGraphic(Renderer& renderer, UiSystem& ui, const RectF& screenRect, float scale) {
  // Text is rasterised at its size on screen, not stretched: font size 14 at scale 1.5 gives 21
  // pixels.
  const int pixelSize = static_cast<int>(std::lround(m_FontSize * scale));
  // Zero stands for no wrapping, so a wrapped label in a very narrow rectangle still passes at
  // least 1.
  const int wrapWidth = m_Wrap ? std::max(1, static_cast<int>(std::floor(screenRect.w))) : 0;
  if (m_Version != m_RasterVersion || pixelSize != m_RasterPixelSize || wrapWidth != m_RasterWrapWidth ||
      &renderer != m_RasterRenderer) {
    Rasterize(renderer, ui, pixelSize, wrapWidth);
  }
  const Color color = GetDrawColor();
  // Tested after the raster is brought up to date, so a fully transparent label is still
  // rasterised and has its texture when it fades in.
  if (!m_Texture || color.a <= 0.0f) {
    return;
  }
  const float w = static_cast<float>(m_RasterWidth);
  const float h = static_cast<float>(m_RasterHeight);
  float x = screenRect.x;
  if (m_AlignX == TextAlignX::Center) {
    // A raster larger than the rectangle gives a negative shift and hangs over both sides: 140
    // pixels in 100 start 20 to the left.
    x += (screenRect.w - w) * 0.5f;
  } else if (m_AlignX == TextAlignX::Right) {
    x += screenRect.w - w;
  }
  float y = screenRect.y;
  if (m_AlignY == TextAlignY::Middle) {
    y += (screenRect.h - h) * 0.5f;
  } else if (m_AlignY == TextAlignY::Bottom) {
    y += screenRect.h - h;
  }
  TextureDraw draw;
  // Whole pixels keep the glyphs as sharp as they were rasterised.
  draw.destination = {std::round(x), std::round(y), w, h};
  draw.color = color;
  renderer.DrawTexture(*m_Texture, draw);
}

// On each early return the label is left without a texture, and DrawGraphic then draws nothing
// until one of the compared values changes.
void Text::Rasterize(Renderer& renderer, UiSystem& ui, int pixelSize, int wrapWidth) {
  // The new values are noted before anything can fail; otherwise a label without a font would be
  // tried again at every draw.
  ForgetRaster(renderer, pixelSize, wrapWidth);
  if (m_Text.empty() || pixelSize <= 0) {
    return;
  }
  ++m_RasterCount;
  ui.CountTextRaster();
  FontLibrary* library = renderer.GetFontLibrary();
  if (library == nullptr) {
    return;  // a backend without text
  }
  LabelFaces faces(ui.GetFonts(), *library, m_FontPath, pixelSize, m_Text);
  if (faces.Regular() == nullptr) {
    return;  // reported once by the cache
  }
  // Widths are measured with the same faces that DrawLines renders with, so the positions of the
  // runs fit their pixels.
  const TextBlock block =
      TextLayout::Layout(m_Text, m_RichText, m_Bold, wrapWidth,
                         [&](std::string_view text, bool isBold) { return faces.For(isBold).MeasureWidth(text); });
  // At least one pixel, so that lines always advance downwards.
  const int lineSkip = std::max(faces.Regular()->GetLineSkip(), 1);
  const int width = block.width;
  // Each line but the last adds one skip and the last its full height: three lines with skip 20
  // and height 24 need 64 pixels.
  const int height = lineSkip * (static_cast<int>(block.lines.size()) - 1) + faces.Regular()->GetHeight();
  if (width <= 0 || height <= 0) {
    return;
  }
  // Starts fully transparent, which BlitRun relies on when it compares alpha.
  LabelRaster raster{
      width, height,
      std::vector<std::uint32_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u)};
  DrawLines(block, faces, lineSkip, m_AlignX, raster);
  // The last argument is the length of a row in bytes, at four bytes a pixel.
  m_Texture = renderer.CreateTexture(raster.pixels.data(), width, height, width * 4);
  if (m_Texture) {
    m_RasterWidth = width;
    m_RasterHeight = height;
  }
}

// Drops the texture and records what the next raster is made for, whether or not one comes of it.
void Text::ForgetRaster(const Renderer& renderer, int pixelSize, int wrapWidth) {
  m_RasterVersion = m_Version;
  m_RasterPixelSize = pixelSize;
  m_RasterWrapWidth = wrapWidth;
  m_RasterRenderer = &renderer;
  m_Texture.reset();
  m_RasterWidth = 0;
  m_RasterHeight = 0;
}

void Text::Register(ComponentRegistry& registry) {
  registry.Register<Text>("Text", [](Text& text, ComponentData& data) {
    const DataNode& json = data.GetNode();
    text.ReadGraphicFields(json);
    std::string s;
    if (json.GetString("text", s, Presence::Optional)) {
      text.SetText(std::move(s));
    }
    float size = 0.0f;
    if (json.GetFloat("fontSize", size, Presence::Optional)) {
      // A size out of range is reported against its field and the label keeps the size it had.
      if (size > 0.0f && size <= MAX_FONT_SIZE) {
        text.SetFontSize(size);
      } else {
        json.Child("fontSize")
            .Error(fmt::format("expected a number above 0 and at most {}, got {}", MAX_FONT_SIZE, size));
      }
    }
    if (json.GetString("font", s, Presence::Optional)) {
      text.SetFontPath(std::move(s));
    }
    bool flag = false;
    if (json.GetBool("bold", flag, Presence::Optional)) {
      text.SetBold(flag);
    }
    if (json.GetBool("richText", flag, Presence::Optional)) {
      text.SetRichText(flag);
    }
    if (json.GetBool("wrap", flag, Presence::Optional)) {
      text.SetWrapping(flag);
    }
    // Starting from the present alignment keeps it when a field is absent. The choice is an index
    // cast to the enum, so the order of the names must match the enum's values.
    int x = static_cast<int>(text.GetAlignX());
    int y = static_cast<int>(text.GetAlignY());
    json.GetChoice("alignX", {"Left", "Center", "Right"}, x, Presence::Optional);
    json.GetChoice("alignY", {"Top", "Middle", "Bottom"}, y, Presence::Optional);
    text.SetAlignment(static_cast<TextAlignX>(x), static_cast<TextAlignY>(y));
  });
}

}  // namespace kolva
