#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kolva::videosynth {

/// Rasterises SVG text at `width` × `height` with the game's own SVG engine
/// (nanosvg, through SDL2_image) into 0xAARRGGBB pixels, rows `width` apart.
/// False, with `error`, when it cannot be drawn. Any thread.
bool RasteriseSvg(const std::string& svg, int width, int height, std::vector<std::uint32_t>& argb, std::string& error);

/// Writes 0xAARRGGBB pixels to a PNG file (for the preview). False, with
/// `error`, on failure.
bool SavePng(const std::string& path, const std::vector<std::uint32_t>& argb, int width, int height,
             std::string& error);

}  // namespace kolva::videosynth
