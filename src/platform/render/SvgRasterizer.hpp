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
  /// The largest side, in SVG units or pixels, that is measured or rasterised:
  /// a bigger picture would need gigabytes of memory.
  static constexpr int MAX_SIDE = 8192;

  /// The SVG's own size in SVG units. False when it does not parse, is empty
  /// or has a side over MAX_SIDE.
  static bool Measure(const std::string& svg, int& width, int& height);
  /// Rasterises into `argb` (0xAARRGGBB per pixel, rows of `outWidth`) at
  /// about `width` × `height` pixels: the aspect ratio is kept, so one side
  /// can come out a pixel shorter; the real size is returned. False on
  /// failure or when a side is over MAX_SIDE.
  static bool Rasterise(const std::string& svg, int width, int height, std::vector<std::uint32_t>& argb, int& outWidth,
                        int& outHeight);
};

}  // namespace kolva
