/*
 * Turns the text of an SVG file into pixel surfaces through SDL_image. Load keeps the text and
 * parses it once at its natural size, only to learn the width and height; each Rasterise parses
 * the kept text again at the size asked for, so it depends on an earlier Load. Surfaces are owned
 * by a SurfacePtr, which frees them.
 */
#include "SvgImage.hpp"

#include <SDL_image.h>

#include <fstream>
#include <sstream>

namespace spritesheet {

namespace {

/// The loader neither closes the stream nor needs it afterwards.
SDL_Surface* LoadSvg(const std::string& text, int width, int height) {
  SDL_RWops* stream = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  if (stream == nullptr) {
    return nullptr;
  }
  // A width of 0 asks for the SVG's natural size, which is how Load measures it.
  SDL_Surface* surface = width > 0 ? IMG_LoadSizedSVG_RW(stream, width, height) : IMG_LoadSVG_RW(stream);
  SDL_RWclose(stream);
  return surface;
}

}  // namespace

SurfacePtr MakeSurface(int width, int height) {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (surface != nullptr) {
    SDL_FillRect(surface.get(), nullptr, 0);
    SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_BLEND);
  }
  return surface;
}

bool SvgImage::Load(const std::string& path) {
  m_Path = path;
  // Cleared first, so a failed Load does not leave the size of the file before it.
  m_Width = 0;
  m_Height = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    m_Error = path + ": cannot be read";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  m_Text = text.str();
  // Without width and height the loader leaks its parse: refuse such text.
  if (m_Text.find("<svg") == std::string::npos || m_Text.find("width=") == std::string::npos ||
      m_Text.find("height=") == std::string::npos) {
    m_Error = path + ": not an SVG with a width and a height";
    return false;
  }
  SurfacePtr natural(LoadSvg(m_Text, 0, 0));
  if (natural == nullptr) {
    m_Error = path + ": SDL_image cannot read it (" + SDL_GetError() + ")";
    return false;
  }
  m_Width = natural->w;
  m_Height = natural->h;
  return m_Width > 0 && m_Height > 0;
}

SurfacePtr SvgImage::Rasterise(int width, int height) {
  SurfacePtr raster(LoadSvg(m_Text, width, height));
  if (raster == nullptr) {
    m_Error = m_Path + ": cannot be rasterised at " + std::to_string(width) + "x" + std::to_string(height);
    return nullptr;
  }
  // The conversion makes a second surface; the loader's own is freed when `raster` goes out of
  // scope.
  SurfacePtr argb(SDL_ConvertSurfaceFormat(raster.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (argb != nullptr) {
    SDL_SetSurfaceBlendMode(argb.get(), SDL_BLENDMODE_BLEND);
  }
  return argb;
}

}  // namespace spritesheet
