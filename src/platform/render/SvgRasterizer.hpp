#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kolva {

/// Turns SVG text into pixels (SDL_image's SVG loader). Art rules: gradient
/// coordinates need units (x2="100%") or gradientUnits="userSpaceOnUse";
/// <text> and <use> are not drawn. Main thread; no state.
class SvgRasterizer final {
 public:
  /// The SVG's own size in SVG units. False when it does not parse or is empty.
  static bool Measure(const std::string& svg, int& width, int& height);
  /// Rasterises into `argb` (0xAARRGGBB per pixel, rows of `outWidth`) at
  /// about `width` × `height` pixels: the aspect ratio is kept, so one side
  /// can come out a pixel shorter; the real size is returned. False on failure.
  static bool Rasterise(const std::string& svg, int width, int height, std::vector<std::uint32_t>& argb, int& outWidth,
                        int& outHeight);
};

}  // namespace kolva
