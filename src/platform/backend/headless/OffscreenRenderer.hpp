#pragma once

#include <memory>

#include "platform/render/PixelImage.hpp"

namespace kolva {

class Renderer;

/// A software renderer drawing into a surface in memory: no display, no
/// window, and the same bytes on every run. For headless screenshots and for
/// tests that look at drawn pixels. Owns the surface and the renderer; every
/// texture made through GetRenderer() must go before it does.
class OffscreenRenderer final {
 public:
  /// A `width` × `height` output; nullptr (after logging why) on failure.
  static std::unique_ptr<OffscreenRenderer> Create(int width, int height);
  ~OffscreenRenderer();
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  /// The drawing layer over the surface; lives as long as this object.
  Renderer& GetRenderer();
  /// Reads the output's pixels (the whole surface).
  bool Capture(PixelImage& out);

  struct Impl;
  /// Made by the factory above (Impl is private to the backend).
  explicit OffscreenRenderer(std::unique_ptr<Impl> impl);

 private:
  std::unique_ptr<Impl> m_Impl;
};

}  // namespace kolva
