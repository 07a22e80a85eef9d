#pragma once

#include <cstdint>

namespace kolva {

/// A rectangle in pixels of the current render target, origin top-left,
/// y down. An empty rectangle (w or h <= 0) means "none" where a call allows it.
struct RectF final {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;

  constexpr bool IsEmpty() const { return w <= 0.0f || h <= 0.0f; }
  constexpr bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  constexpr bool operator==(const RectF&) const = default;
};

/// Mirroring of a drawn texture; the bits combine.
enum class Flip : std::uint8_t {
  None = 0,
  Horizontal = 1,
  Vertical = 2,
  Both = 3,
};

/// Counters of one renderer, for benchmarks and the FPS overlay.
struct RenderStats final {
  std::uint64_t drawCalls = 0;        ///< textures drawn and rects filled
  std::uint64_t texturesCreated = 0;  ///< textures and render targets made
};

}  // namespace kolva
