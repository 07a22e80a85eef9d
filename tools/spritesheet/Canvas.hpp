#pragma once

#include <SDL.h>

#include <string>

#include "SvgImage.hpp"

namespace spritesheet {

/// An image of the world as the game's camera sees it: `viewWidth` world
/// units across, looking at (0, 0), y up. Sprites are rasterised at the
/// canvas's scale (their SVG size over 100 world units, as the game does)
/// and blended in the order they are drawn.
class Canvas final {
 public:
  Canvas(int width, int height, float viewWidth);

  /// False when SDL could not make the image; nothing else works then.
  bool IsValid() const { return m_Image != nullptr; }
  float GetPixelsPerUnit() const { return m_PixelsPerUnit; }
  int GetWidth() const { return m_Image == nullptr ? 0 : m_Image->w; }
  int GetHeight() const { return m_Image == nullptr ? 0 : m_Image->h; }
  /// The image itself (ARGB8888), for reading and changing pixels.
  SDL_Surface* GetSurface() const { return m_Image.get(); }
  /// The pixel where `raster`'s top left corner goes when Draw puts its
  /// centre at world (`x`, `y`).
  void TopLeftFor(const SDL_Surface& raster, float x, float y, int& left, int& top) const;
  /// The world height the canvas shows (follows its aspect ratio).
  float GetViewHeight() const;

  /// Fills the whole canvas with an opaque colour (0xRRGGBB).
  void Fill(Uint32 rgb);
  /// `image` rasterised at the canvas's scale; the caller owns it. Null
  /// when it cannot be rasterised.
  SurfacePtr RasterFor(SvgImage& image) const;
  /// Blends `raster` with its centre at world (`x`, `y`).
  void Draw(SDL_Surface& raster, float x, float y);
  /// Blends `raster` with its top left corner at pixel (`left`, `top`).
  void DrawAt(SDL_Surface& raster, float left, float top);
  /// Writes the canvas as a PNG. False (after SDL's reason on stderr) when
  /// it cannot.
  bool Save(const std::string& path) const;

 private:
  SurfacePtr m_Image;
  float m_ViewWidth;
  float m_PixelsPerUnit;
};

}  // namespace spritesheet
