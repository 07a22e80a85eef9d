/*
 * Opens each face once per path, size and boldness: Open searches the list before loading and
 * hands out pointers that the list owns, so they end with this object.
 */
#include "platform/backend/sdl/SdlFontLibrary.hpp"

#include <SDL_ttf.h>

#include <algorithm>

#include "platform/backend/sdl/SdlFont.hpp"

namespace kolva {

SdlFontLibrary::SdlFontLibrary() = default;

SdlFontLibrary::~SdlFontLibrary() {
  m_Fonts.clear();  // faces close before the library stops
  if (m_Started) {
    TTF_Quit();  // TTF_Init counts its callers: each library balances its own
  }
}

Font* SdlFontLibrary::Open(const std::string& path, int pixelSize, bool syntheticBold, std::string& error) {
  // Clamped before the search, so sizes -3, 0 and 1 share one entry.
  pixelSize = std::max(pixelSize, 1);
  for (const Entry& entry : m_Fonts) {
    if (entry.pixelSize == pixelSize && entry.bold == syntheticBold && entry.path == path) {
      return entry.font.get();
    }
  }
  if (!m_Started) {
    if (TTF_Init() != 0) {
      error = std::string("the font library does not start: ") + TTF_GetError();
      return nullptr;
    }
    m_Started = true;
  }
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (font == nullptr) {
    error = TTF_GetError();
    return nullptr;
  }
  if (syntheticBold) {
    TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  }
  // The list may move its entries as it grows, but each SdlFont stays put on the heap, so pointers
  // returned earlier remain valid.
  m_Fonts.push_back(Entry{path, pixelSize, syntheticBold, std::make_unique<SdlFont>(font)});
  return m_Fonts.back().font.get();
}

}  // namespace kolva
