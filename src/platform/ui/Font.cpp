/*
 * Wraps one SDL_ttf font: Open creates it, the destructor closes it, and in between the methods
 * measure text, check glyph coverage and render strings to pixels. Impl keeps the SDL types out of
 * the header. Open gives up before building an object when the font cannot be opened, so the other
 * methods use the handle without checking it.
 */
#include "platform/ui/Font.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>

namespace kolva {

struct Font::Impl {
  TTF_Font* font = nullptr;
};

std::unique_ptr<Font> Font::Open(const std::string& path, int pixelSize, bool syntheticBold, std::string& error) {
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (font == nullptr) {
    error = TTF_GetError();
    return nullptr;
  }
  if (syntheticBold) {
    TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  }
  auto impl = std::make_unique<Impl>();
  impl->font = font;
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<Font>(new Font(std::move(impl)));
}

Font::Font(std::unique_ptr<Impl> impl) : m_Impl(std::move(impl)) {}

Font::~Font() {
  if (m_Impl && m_Impl->font != nullptr) {
    // This has to happen before TTF_Quit, which is why the owner must not outlive the library.
    TTF_CloseFont(m_Impl->font);
  }
}

int Font::MeasureWidth(std::string_view utf8) const {
  if (utf8.empty()) {
    return 0;
  }
  const std::string text(utf8);  // SDL_ttf wants a terminated string
  int w = 0;
  int h = 0;
  if (TTF_SizeUTF8(m_Impl->font, text.c_str(), &w, &h) != 0) {
    return 0;
  }
  return w;
}

int Font::GetLineSkip() const {
  return TTF_FontLineSkip(m_Impl->font);
}

int Font::GetHeight() const {
  return TTF_FontHeight(m_Impl->font);
}

bool Font::Covers(std::string_view utf8) const {
  for (std::size_t i = 0; i < utf8.size();) {
    // The high bits of the lead byte give the sequence length and the mask keeps its payload. For
    // é, bytes 0xC3 0xA9, the payloads 0x03 and 0x29 combine to 0xE9.
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
      length = 1;
      code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      code = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      code = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      code = lead & 0x07u;
    } else {
      return false;
    }
    // A sequence cut off by the end of the string is refused here, before the loop below would
    // read past it.
    if (i + static_cast<std::size_t>(length) > utf8.size()) {
      return false;
    }
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) {
        return false;
      }
      code = (code << 6) | (next & 0x3Fu);
    }
    i += static_cast<std::size_t>(length);
    // Line breaks are not looked up as glyphs, so text of several lines can still count as
    // covered.
    if (code == '\n' || code == '\r') {
      continue;
    }
    if (TTF_GlyphIsProvided32(m_Impl->font, code) == 0) {
      return false;
    }
  }
  return true;
}

bool Font::Render(std::string_view utf8, std::vector<std::uint32_t>& argb, int& width, int& height) const {
  width = 0;
  height = 0;
  if (utf8.empty()) {
    return false;
  }
  const std::string text(utf8);
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(m_Impl->font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (rendered == nullptr) {
    return false;
  }
  SDL_Surface* surface = rendered;
  // The caller gets 32-bit pixels, so a surface in another format is converted first. The source
  // is freed whether or not that works, and on failure width and height are still 0.
  if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
    surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (surface == nullptr) {
      return false;
    }
  }
  width = surface->w;
  height = surface->h;
  argb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  SDL_LockSurface(surface);
  // Copied row by row because the surface's pitch may be larger than width × 4 bytes, while `argb`
  // has no padding.
  for (int y = 0; y < height; ++y) {
    std::memcpy(&argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)],
                static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                static_cast<std::size_t>(width) * sizeof(std::uint32_t));
  }
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  return true;
}

}  // namespace kolva
