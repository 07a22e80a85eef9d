/*
 * Measures and renders text with an SDL_ttf font that the object owns and closes. Text passes
 * through one scratch string shared by const methods, so a font must not be used from two threads
 * at once.
 */
#include "platform/backend/sdl/SdlFont.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>

namespace kolva {

SdlFont::SdlFont(TTF_Font* font) : m_Font(font) {}

SdlFont::~SdlFont() {
  TTF_CloseFont(m_Font);
}

// SDL_ttf needs a terminating zero, which a string_view does not promise. The pointer holds until
// the next call.
const char* SdlFont::Terminated(std::string_view utf8) const {
  m_Scratch.assign(utf8.data(), utf8.size());
  return m_Scratch.c_str();
}

int SdlFont::MeasureWidth(std::string_view utf8) const {
  if (utf8.empty()) {
    return 0;
  }
  int w = 0;
  int h = 0;
  if (TTF_SizeUTF8(m_Font, Terminated(utf8), &w, &h) != 0) {
    return 0;
  }
  return w;
}

int SdlFont::GetLineSkip() const {
  return TTF_FontLineSkip(m_Font);
}

int SdlFont::GetHeight() const {
  return TTF_FontHeight(m_Font);
}

bool SdlFont::HasGlyph(std::uint32_t codePoint) const {
  return TTF_GlyphIsProvided32(m_Font, codePoint) != 0;
}

bool SdlFont::Render(std::string_view utf8, std::vector<std::uint32_t>& argb, int& width, int& height) const {
  width = 0;
  height = 0;
  if (utf8.empty()) {
    return false;
  }
  // Rendered white, so the glyph shape and its smooth edges lie in the alpha.
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(m_Font, Terminated(utf8), SDL_Color{255, 255, 255, 255});
  if (rendered == nullptr) {
    return false;
  }
  SDL_Surface* surface = rendered;
  if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
    surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    // Conversion made a new surface, so the original goes whether or not that worked.
    SDL_FreeSurface(rendered);
    if (surface == nullptr) {
      return false;
    }
  }
  width = surface->w;
  height = surface->h;
  argb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  SDL_LockSurface(surface);
  for (int y = 0; y < height; ++y) {
    // Copied row by row, since surface rows may be padded while argb is packed.
    std::memcpy(&argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)],
                static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                static_cast<std::size_t>(width) * sizeof(std::uint32_t));
  }
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  return true;
}

}  // namespace kolva
