/*
 * Turns SVG text into pixels through SDL_image. Measure and Rasterise both screen the text with
 * LooksLikeSvg, a plain scan of the first svg tag, and only then let LoadSvg parse it from memory.
 * Measure reports the size of the surface that comes back; Rasterise converts that surface to
 * ARGB8888 and copies it into the caller's vector. Nothing is kept between calls.
 */
#include "platform/render/SvgRasterizer.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kolva {

namespace {

// A width of 0 loads the picture at its own size, as Measure needs. The stream reads the bytes of
// `svg` in place, and the caller must free the surface returned.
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

/// The value of attribute `name` in `tag`, or "".
std::string Attribute(const std::string& tag, const char* name) {
  // The leading space keeps longer names out: a search for width does not stop at stroke-width.
  const std::string key = std::string(" ") + name + "=";
  std::size_t at = tag.find(key);
  if (at == std::string::npos) {
    std::string spaced = tag;  // attributes may follow a newline or tab
    for (char& c : spaced) {
      if (c == '\n' || c == '\t' || c == '\r') {
        c = ' ';
      }
    }
    // One character was swapped for one, so a position found in the copy is also right in `tag`.
    at = spaced.find(key);
    if (at == std::string::npos) {
      return {};
    }
  }
  const std::size_t open = at + key.size();
  if (open >= tag.size() || (tag[open] != '"' && tag[open] != '\'')) {
    return {};
  }
  // Only the kind of quote that opened the value ends it.
  const std::size_t close = tag.find(tag[open], open + 1);
  return close == std::string::npos ? std::string() : tag.substr(open + 1, close - open - 1);
}

// strtof stops at the first character that is not part of a number, so "24px" gives 24; text
// without a number gives 0, which counts as no size.
float Number(const std::string& text) {
  return text.empty() ? 0.0f : std::strtof(text.c_str(), nullptr);
}

/// An <svg> element with a positive size (width and height, or a viewBox)
/// of at most MAX_SIDE. The SVG loader leaks its parse when the size is
/// missing, and measures by rasterising at the full size, so such text never
/// reaches it.
bool LooksLikeSvg(const std::string& svg) {
  constexpr auto MAX = static_cast<float>(SvgRasterizer::MAX_SIDE);
  const std::size_t start = svg.find("<svg");
  if (start == std::string::npos) {
    return false;
  }
  const std::size_t end = svg.find('>', start);
  if (end == std::string::npos) {
    return false;
  }
  const std::string tag = svg.substr(start, end - start);
  const float width = Number(Attribute(tag, "width"));
  const float height = Number(Attribute(tag, "height"));
  // One positive side is not enough: unless both are, the viewBox decides.
  if (width > 0.0f && height > 0.0f) {
    return width <= MAX && height <= MAX;
  }
  float box[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  const std::string viewBox = Attribute(tag, "viewBox");
  // Skipped separators are not counted, so "0 0 64 32" yields 4 and the size is 64 by 32.
  return std::sscanf(viewBox.c_str(), "%f%*[ ,]%f%*[ ,]%f%*[ ,]%f", &box[0], &box[1], &box[2], &box[3]) == 4 &&
         box[2] > 0.0f && box[3] > 0.0f && box[2] <= MAX && box[3] <= MAX;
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
  return width > 0 && height > 0 && width <= MAX_SIDE && height <= MAX_SIDE;
}

bool SvgRasterizer::Rasterise(const std::string& svg, int width, int height, std::vector<std::uint32_t>& argb,
                              int& outWidth, int& outHeight) {
  if (!LooksLikeSvg(svg) || width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) {
    return false;
  }
  SDL_Surface* surface = LoadSvg(svg, width, height);
  if (surface == nullptr) {
    return false;
  }
  // The conversion makes a new surface, so the loaded one can go whether or not it succeeded.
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
    // Copied row by row because a surface's pitch may exceed width * 4, while `argb` is packed
    // without gaps.
    std::memcpy(argb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(outWidth),
                static_cast<const std::uint8_t*>(converted->pixels) + static_cast<std::ptrdiff_t>(y) * converted->pitch,
                static_cast<std::size_t>(outWidth) * 4);
  }
  SDL_UnlockSurface(converted);
  SDL_FreeSurface(converted);
  return true;
}

}  // namespace kolva
