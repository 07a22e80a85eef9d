/*
 * Turns SVG text into rows of packed 32-bit pixels and writes such pixels out as PNG. Both ways go
 * through short-lived SDL surfaces, freed on success and on failure alike. No state is kept
 * between calls.
 */
#include "SvgRaster.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace kolva::videosynth {

bool RasteriseSvg(const std::string& svg, int width, int height, std::vector<std::uint32_t>& argb, std::string& error) {
  SDL_RWops* source = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* drawn = source != nullptr ? IMG_LoadSizedSVG_RW(source, width, height) : nullptr;
  if (source != nullptr) {
    SDL_RWclose(source);  // IMG_LoadSizedSVG_RW leaves it open
  }
  if (drawn == nullptr) {
    error = std::string("the SVG cannot be drawn: ") + SDL_GetError();
    return false;
  }
  // Conversion fixes the layout: each pixel becomes one native integer 0xAARRGGBB, whatever format
  // the loader chose.
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(drawn);
  if (converted == nullptr) {
    error = std::string("the picture cannot be converted: ") + SDL_GetError();
    return false;
  }
  // The loader keeps the picture's proportions and fits it inside the box: a square viewBox asked
  // for at 960x540 comes out 540x540. The row copy below relies on the exact size.
  if (converted->w != width || converted->h != height) {
    error = "the SVG draws at " + std::to_string(converted->w) + "x" + std::to_string(converted->h) + ", not " +
            std::to_string(width) + "x" + std::to_string(height) + " (its viewBox has another shape)";
    SDL_FreeSurface(converted);
    return false;
  }
  argb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    // Copied row by row because a surface's pitch may exceed width * 4, while argb has no gaps: at
    // width 960, row 2 starts at element 1920.
    std::memcpy(argb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                static_cast<const std::uint8_t*>(converted->pixels) + static_cast<std::ptrdiff_t>(y) * converted->pitch,
                static_cast<std::size_t>(width) * 4);
  }
  SDL_FreeSurface(converted);
  return true;
}

bool SavePng(const std::string& path, const std::vector<std::uint32_t>& argb, int width, int height,
             std::string& error) {
  // The surface borrows argb's memory, so argb must hold width * height pixels; freeing the
  // surface leaves them alone.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(argb.data()), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr || IMG_SavePNG(surface, path.c_str()) != 0) {
    error = path + ": cannot be written: " + SDL_GetError();
    SDL_FreeSurface(surface);
    return false;
  }
  SDL_FreeSurface(surface);
  return true;
}

}  // namespace kolva::videosynth
