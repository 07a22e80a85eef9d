/*
 * Composes rasters on one surface, placed in view units with the origin at the centre and y
 * pointing up, and saves the result as PNG. A single scale, fixed at construction from the pixel
 * width and the view width, drives both the size RasterFor picks and the spot Draw computes.
 */
#include "Canvas.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Manifest.hpp"

namespace spritesheet {

Canvas::Canvas(int width, int height, float viewWidth)
    : m_Image(MakeSurface(width, height)),
      m_ViewWidth(viewWidth),
      m_PixelsPerUnit(static_cast<float>(width) / viewWidth) {}

// Uses the scale taken from the width, so units are square; zero without a surface.
float Canvas::GetViewHeight() const {
  return m_Image == nullptr ? 0.0f : static_cast<float>(m_Image->h) / m_PixelsPerUnit;
}

void Canvas::Fill(Uint32 rgb) {
  SDL_FillRect(m_Image.get(), nullptr, 0xff000000u | rgb);
}

SurfacePtr Canvas::RasterFor(SvgImage& image) const {
  // The game's rounding: world size times pixels per unit, at least 1 pixel.
  const float scale = m_PixelsPerUnit / Manifest::UNITS_PER_WORLD_UNIT;
  const int width = std::max(1, static_cast<int>(std::lround(static_cast<float>(image.GetWidth()) * scale)));
  const int height = std::max(1, static_cast<int>(std::lround(static_cast<float>(image.GetHeight()) * scale)));
  return image.Rasterise(width, height);
}

// x and y give the raster's centre. With 120 pixels per unit and a view 16 wide, x = 0 puts a 100
// pixel wide raster at left = 960 - 50 = 910.
void Canvas::Draw(SDL_Surface& raster, float x, float y) {
  const float left = (x + m_ViewWidth * 0.5f) * m_PixelsPerUnit - static_cast<float>(raster.w) * 0.5f;
  const float top = (GetViewHeight() * 0.5f - y) * m_PixelsPerUnit - static_cast<float>(raster.h) * 0.5f;
  DrawAt(raster, left, top);
}

// Must keep the same sums and rounding as Draw with DrawAt, so that it reports the pixel Draw
// would use.
void Canvas::TopLeftFor(const SDL_Surface& raster, float x, float y, int& left, int& top) const {
  left =
      static_cast<int>(std::lround((x + m_ViewWidth * 0.5f) * m_PixelsPerUnit - static_cast<float>(raster.w) * 0.5f));
  top = static_cast<int>(
      std::lround((GetViewHeight() * 0.5f - y) * m_PixelsPerUnit - static_cast<float>(raster.h) * 0.5f));
}

void Canvas::DrawAt(SDL_Surface& raster, float left, float top) {
  SDL_Rect where{static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)), raster.w, raster.h};
  SDL_BlitSurface(&raster, nullptr, m_Image.get(), &where);
}

bool Canvas::Save(const std::string& path) const {
  if (IMG_SavePNG(m_Image.get(), path.c_str()) != 0) {
    std::fprintf(stderr, "spritesheet: cannot write %s: %s\n", path.c_str(), SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace spritesheet
