#include "platform/backend/sdl/SdlSvgRasterizer.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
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
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  if (converted == nullptr || converted->w <= 0 || converted->h <= 0) {
    SDL_FreeSurface(converted);
    return false;
  }
  outWidth = converted->w;
  outHeight = converted->h;
  argb.resize(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight));
  SDL_LockSurface(converted);
  for (int y = 0; y < outHeight; ++y) {
    std::memcpy(argb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(outWidth),
                static_cast<const std::uint8_t*>(converted->pixels) + static_cast<std::ptrdiff_t>(y) * converted->pitch,
                static_cast<std::size_t>(outWidth) * 4);
  }
  SDL_UnlockSurface(converted);
  SDL_FreeSurface(converted);
  return true;
}

}  // namespace kolva
