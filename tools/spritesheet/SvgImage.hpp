#pragma once

#include <SDL.h>

#include <memory>
#include <string>

namespace spritesheet {

/// Frees an SDL surface when its owner goes.
struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
/// An owned 32-bit ARGB surface (or null when making it failed).
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

/// A blank ARGB8888 surface, fully transparent; null when SDL cannot make it.
SurfacePtr MakeSurface(int width, int height);

/// One SVG file read from disk, rasterised through SDL_image's own SVG
/// loader (the one the game uses), so what the tool shows is what the game
/// draws. Load first; the other calls need a loaded image.
class SvgImage final {
 public:
  /// Reads and measures `path`. False (with `Error()` saying why) when the
  /// file cannot be read or SDL_image does not take it as an SVG.
  bool Load(const std::string& path);

  /// The SVG's own size in SVG units (its width and height attributes).
  int GetWidth() const { return m_Width; }
  int GetHeight() const { return m_Height; }
  /// Why the last Load or Rasterise failed.
  const std::string& Error() const { return m_Error; }

  /// The picture at `width` × `height` pixels as ARGB8888 (the loader keeps
  /// the aspect ratio, as in the game). The caller owns the surface; null on
  /// failure.
  SurfacePtr Rasterise(int width, int height);

 private:
  std::string m_Path;
  std::string m_Text;
  std::string m_Error;
  int m_Width = 0;
  int m_Height = 0;
};

}  // namespace spritesheet
