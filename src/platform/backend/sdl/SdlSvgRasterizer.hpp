#pragma once

#include "platform/render/SvgRasterizer.hpp"

namespace kolva {

/// SVG into pixels with SDL_image's SVG loader (nanosvg). Needs no window
/// and no SDL subsystem, so data checks use it without a renderer. Any
/// thread; no state.
class SdlSvgRasterizer final : public SvgRasterizer {
 public:
  bool Rasterise(std::string_view svg, int width, int height, std::vector<std::uint32_t>& argb, int& outWidth,
                 int& outHeight) const override;
};

}  // namespace kolva
