#pragma once

#include <cstdint>
#include <vector>

namespace kolva {

/// One pixel with 8-bit channels.
struct Rgba8 final {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;
  constexpr bool operator==(const Rgba8&) const = default;
};

/// Pixels read back from a render target (Renderer::ReadPixels), row by row
/// from the top. Plain memory: keep it as long as needed.
struct PixelImage final {
  int width = 0;
  int height = 0;
  std::vector<Rgba8> pixels;  ///< width * height, row-major

  /// The pixel at (x, y); out-of-range reads give a transparent black pixel.
  Rgba8 At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
      return {};
    }
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
};

}  // namespace kolva
