#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/render/SvgDocument.hpp"

namespace kolva {

/// Turns SVG text into pixels: the backend's SVG engine (Renderer::
/// GetSvgRasterizer). Art rules of the desktop backend: gradient coordinates
/// need units (x2="100%") or gradientUnits="userSpaceOnUse"; <text> and
/// <use> are not drawn. Holds no state between calls.
class SvgRasterizer {
 public:
  /// The largest side rasterised (SvgDocument::MAX_SIDE).
  static constexpr int MAX_SIDE = SvgDocument::MAX_SIDE;

  SvgRasterizer() = default;
  SvgRasterizer(const SvgRasterizer&) = delete;
  SvgRasterizer& operator=(const SvgRasterizer&) = delete;
  virtual ~SvgRasterizer() = default;

  /// Rasterises `svg` into `argb` (0xAARRGGBB per pixel, straight alpha,
  /// rows of `outWidth`) at about `width` × `height` pixels: the aspect ratio
  /// is kept, so one side can come out a pixel off; the real size is
  /// returned. False when the text is not a whole SVG with a size
  /// (SvgDocument::Read), a side asked for is not in 1..MAX_SIDE, or the
  /// engine fails.
  virtual bool Rasterise(std::string_view svg, int width, int height, std::vector<std::uint32_t>& argb, int& outWidth,
                         int& outHeight) const = 0;
};

}  // namespace kolva
