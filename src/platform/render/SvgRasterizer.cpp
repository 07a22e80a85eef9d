#include "platform/render/SvgRasterizer.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace kolva {

namespace {

SDL_Surface* LoadSvg(const std::string& svg, int width, int height) {
  // The loader neither closes the stream nor needs it afterwards.
  SDL_RWops* stream = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (stream == nullptr) {
    return nullptr;
  }
  SDL_Surface* surface = width > 0 ? IMG_LoadSizedSVG_RW(stream, width, height) : IMG_LoadSVG_RW(stream);
  SDL_RWclose(stream);
  return surface;
}

bool LooksLikeSvg(const std::string& svg) {
  return svg.find("<svg") != std::string::npos;
}

}  // namespace

bool SvgRasterizer::Measure(const std::string& svg, int& width, int& height) {
  if (!LooksLikeSvg(svg)) {
    return false;
  }
  SDL_Surface* surface = LoadSvg(svg, 0, 0);
  if (surface == nullptr) {
    return false;
  }
  width = surface->w;
  height = surface->h;
  SDL_FreeSurface(surface);
  return width > 0 && height > 0;
}

bool SvgRasterizer::Rasterise(const std::string& svg, int width, int height, std::vector<std::uint32_t>& argb,
                              int& outWidth, int& outHeight) {
  if (!LooksLikeSvg(svg) || width <= 0 || height <= 0) {
    return false;
  }
  SDL_Surface* surface = LoadSvg(svg, width, height);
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
