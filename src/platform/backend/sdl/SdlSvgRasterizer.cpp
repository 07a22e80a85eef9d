#include "platform/backend/sdl/SdlSvgRasterizer.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

namespace kolva {

bool SdlSvgRasterizer::Rasterise(std::string_view svg, int width, int height, std::vector<std::uint32_t>& argb,
                                 int& outWidth, int& outHeight) const {
  // The loader leaks its parse of a document without a size, and it cannot
  // tell a truncated file from a whole one: such text never reaches it.
  int nativeWidth = 0;
  int nativeHeight = 0;
  std::string error;
  if (!SvgDocument::Read(svg, nativeWidth, nativeHeight, error) || width <= 0 || height <= 0 || width > MAX_SIDE ||
      height > MAX_SIDE) {
    return false;
  }
  // It neither closes the stream nor needs it afterwards.
  SDL_RWops* stream = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (stream == nullptr) {
    return false;
  }
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(stream, width, height);
  SDL_RWclose(stream);
  if (surface == nullptr) {
    return false;
  }
  if (surface->w <= 0 || surface->h <= 0 || surface->format->BytesPerPixel != 4) {
    SDL_FreeSurface(surface);
    return false;
  }
  // Straight into the caller's pixels, channel by channel: no third
  // full-size copy (a converted surface) while a large sprite is made.
  const SDL_PixelFormat& format = *surface->format;
  outWidth = surface->w;
  outHeight = surface->h;
  argb.resize(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight));
  SDL_LockSurface(surface);
  for (int y = 0; y < outHeight; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                             static_cast<std::ptrdiff_t>(y) * surface->pitch);
    std::uint32_t* out = argb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(outWidth);
    for (int x = 0; x < outWidth; ++x) {
      const std::uint32_t p = row[x];
      const std::uint32_t r = (p & format.Rmask) >> format.Rshift;
      const std::uint32_t g = (p & format.Gmask) >> format.Gshift;
      const std::uint32_t b = (p & format.Bmask) >> format.Bshift;
      const std::uint32_t a = (p & format.Amask) >> format.Ashift;
      out[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  return true;
}

}  // namespace kolva
