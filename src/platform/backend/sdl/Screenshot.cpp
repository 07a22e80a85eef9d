/*
 * Moves pixels between a renderer, a PixelImage and PNG files. Saving and loading both go through
 * an SDL surface in RGBA32, whose bytes lie in memory as r, g, b, a on any byte order, matching
 * the byte-wise copies.
 */
#include "platform/backend/sdl/Screenshot.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/io/Log.hpp"
#include "platform/render/Renderer.hpp"

namespace kolva {

bool Screenshot::Capture(Renderer& renderer, PixelImage& out) {
  // A null target is the output, so the read takes the frame even if drawing currently goes to a
  // texture.
  RenderTargetScope output(renderer, nullptr);
  return renderer.ReadPixels(out);
}

bool Screenshot::SavePng(const PixelImage& image, const std::string& path) {
  if (image.width <= 0 || image.height <= 0) {
    Log::Error("Screenshot {0}: there is no frame to write", path);
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    Log::Error("Screenshot {0}: {1}", path, SDL_GetError());
    return false;
  }
  SDL_LockSurface(surface);
  for (int y = 0; y < image.height; ++y) {
    // Pitch is in bytes and may exceed width * 4 when rows are padded.
    auto* row = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < image.width; ++x) {
      const Rgba8 p = image.At(x, y);
      row[x * 4 + 0] = p.r;
      row[x * 4 + 1] = p.g;
      row[x * 4 + 2] = p.b;
      row[x * 4 + 3] = p.a;
    }
  }
  SDL_UnlockSurface(surface);
  // The result is held so the surface is freed on failure too.
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) {
    Log::Error("Screenshot {0} could not be written: {1}", path, SDL_GetError());
  }
  SDL_FreeSurface(surface);
  return ok;
}

bool Screenshot::LoadPng(const std::string& path, PixelImage& out) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) {
    return false;
  }
  // PNGs can load as palette or RGB surfaces; conversion gives four bytes per pixel. It makes a
  // new surface, so the loaded one can go at once.
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (surface == nullptr) {
    return false;
  }
  out.width = surface->w;
  out.height = surface->h;
  out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
  SDL_LockSurface(surface);
  for (int y = 0; y < out.height; ++y) {
    const auto* row =
        static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < out.width; ++x) {
      // The image is packed without padding: at width 4, pixel (2, 1) goes to index 1 * 4 + 2 = 6.
      out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x)] = {
          row[x * 4 + 0], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
    }
  }
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  return true;
}

}  // namespace kolva
