#pragma once

#include <string>

#include "platform/render/PixelImage.hpp"

namespace kolva {

class Renderer;

/// Reading frames back and writing them as PNG files.
class Screenshot final {
 public:
  /// Reads the renderer's output (call before presenting). False on failure.
  static bool Capture(Renderer& renderer, PixelImage& out);
  /// Writes `image` as a PNG at `path`. False (after one error naming the
  /// file) when it cannot be written.
  static bool SavePng(const PixelImage& image, const std::string& path);
  /// Loads a PNG (tests). False when it cannot be read.
  static bool LoadPng(const std::string& path, PixelImage& out);
};

}  // namespace kolva
