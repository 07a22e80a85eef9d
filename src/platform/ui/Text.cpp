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

Text::Text() = default;
Text::~Text() = default;

void Text::SetText(std::string_view text) {
  if (text != m_Text) {
    m_Text.assign(text);
    Invalidate();
  }
}

void Text::SetFontSize(float size) {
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
  m_AlignY = y;
}

void Text::DrawGraphic(Renderer& renderer, UiSystem& ui, const RectF& screenRect, float scale) {
  const int pixelSize = static_cast<int>(std::lround(m_FontSize * scale));
  const int wrapWidth = m_Wrap ? std::max(1, static_cast<int>(std::floor(screenRect.w))) : 0;
  if (m_Version != m_RasterVersion || pixelSize != m_RasterPixelSize || wrapWidth != m_RasterWrapWidth ||
      &renderer != m_RasterRenderer) {
    Rasterize(renderer, ui, pixelSize, wrapWidth);
  }
  const Color color = GetDrawColor();
  if (!m_Texture || color.a <= 0.0f) {
    return;
  }
  const float w = static_cast<float>(m_RasterWidth);
  const float h = static_cast<float>(m_RasterHeight);
  float x = screenRect.x;
  if (m_AlignX == TextAlignX::Center) {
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

void Text::Rasterize(Renderer& renderer, UiSystem& ui, int pixelSize, int wrapWidth) {
  m_RasterVersion = m_Version;
  m_RasterPixelSize = pixelSize;
  m_RasterWrapWidth = wrapWidth;
  m_RasterRenderer = &renderer;
  m_Texture.reset();
  m_RasterWidth = 0;
  m_RasterHeight = 0;
  if (m_Text.empty() || pixelSize <= 0) {
    return;
  }
  ++m_RasterCount;
  ui.CountTextRaster();
  FontLibrary* library = renderer.GetFontLibrary();
  if (library == nullptr) {
    return;  // a backend without text
  }
  FontCache& fonts = ui.GetFonts();
  Font* regular = fonts.GetFor(*library, m_FontPath, pixelSize, false, m_Text);
  if (regular == nullptr) {
    return;  // reported once by the cache
  }
  Font* bold = nullptr;
  auto faceFor = [&](bool isBold) -> Font* {
    if (!isBold) {
      return regular;
    }
    if (bold == nullptr) {
      bold = fonts.GetFor(*library, m_FontPath, pixelSize, true, m_Text);
    }
    return bold != nullptr ? bold : regular;
  };
  const TextBlock block =
      TextLayout::Layout(m_Text, m_RichText, m_Bold, wrapWidth,
                         [&](std::string_view text, bool isBold) { return faceFor(isBold)->MeasureWidth(text); });
  const int lineSkip = std::max(regular->GetLineSkip(), 1);
  const int lineCount = static_cast<int>(block.lines.size());
  const int width = block.width;
  const int height = lineSkip * (lineCount - 1) + regular->GetHeight();
  if (width <= 0 || height <= 0) {
    return;
  }
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u);
  std::vector<std::uint32_t> run;
  for (int li = 0; li < lineCount; ++li) {
    const TextLine& line = block.lines[static_cast<std::size_t>(li)];
    int lineX = 0;
    if (m_AlignX == TextAlignX::Center) {
      lineX = (width - line.width) / 2;
    } else if (m_AlignX == TextAlignX::Right) {
      lineX = width - line.width;
    }
    for (const TextRun& r : line.runs) {
      int rw = 0;
      int rh = 0;
      if (!faceFor(r.bold)->Render(r.text, run, rw, rh)) {
        continue;
      }
      const int top = li * lineSkip;
      for (int y = 0; y < rh && top + y < height; ++y) {
        for (int x = 0; x < rw; ++x) {
          const int px = lineX + r.x + x;
          if (px < 0 || px >= width) {
            continue;
          }
          const std::uint32_t src =
              run[static_cast<std::size_t>(y) * static_cast<std::size_t>(rw) + static_cast<std::size_t>(x)];
          std::uint32_t& dst = pixels[static_cast<std::size_t>(top + y) * static_cast<std::size_t>(width) +
                                      static_cast<std::size_t>(px)];
          // White glyphs: keep the stronger coverage where two runs touch.
          if ((src >> 24) > (dst >> 24)) {
            dst = src;
          }
        }
      }
    }
  }
  m_Texture = renderer.CreateTexture(pixels.data(), width, height, width * 4);
  if (m_Texture) {
    m_RasterWidth = width;
    m_RasterHeight = height;
  }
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
    int x = static_cast<int>(text.GetAlignX());
    int y = static_cast<int>(text.GetAlignY());
    json.GetChoice("alignX", {"Left", "Center", "Right"}, x, Presence::Optional);
    json.GetChoice("alignY", {"Top", "Middle", "Bottom"}, y, Presence::Optional);
    text.SetAlignment(static_cast<TextAlignX>(x), static_cast<TextAlignY>(y));
  });
}

}  // namespace kolva
