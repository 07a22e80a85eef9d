#pragma once

#include <cstdint>

namespace kolva {

/// Our own pixel-for-pixel copies onto a software output of 32-bit XRGB
/// pixels (the window's surface): a straight-alpha ARGB picture's rows
/// blended over the output, or copied where they are opaque, with a colour
/// and an opacity multiplied in. SDL's own blitters do the same through a
/// blit map per surface pair, rebuilt (with an allocation) whenever a
/// picture's blend mode or colour changes, and blend a pixel at a time;
/// these loops take four pixels at a time where the machine has SSE2 and
/// allocate nothing. The result is SDL's to a level of rounding.
class SurfaceBlit final {
 public:
  /// One rectangle of texels and where it goes: `width` × `height` texels
  /// from `source` (rows `sourcePitch` bytes apart; its first texel is the
  /// top-left of what is drawn, or the top-right with `mirrorX`, the
  /// bottom-left with `mirrorY`) to `target` (rows `targetPitch` apart).
  struct Area final {
    const std::uint8_t* source = nullptr;
    int sourcePitch = 0;
    std::uint8_t* target = nullptr;
    int targetPitch = 0;
    int width = 0;
    int height = 0;
    bool mirrorX = false;
    bool mirrorY = false;
  };

  /// Each texel's colour times (r, g, b) / 255 and its opacity times
  /// `alpha` / 255, over what is there.
  static void Blend(const Area& area, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t alpha);
  /// The texels replace what is there (opaque texels, a white colour and
  /// full opacity: the same as Blend, as a copy).
  static void Copy(const Area& area);
  /// A column of texels, one a row (`source` going down `sourcePitch` a
  /// row, up with `mirrorY`; `mirrorX` means nothing), each across the
  /// `width` pixels of its row: copied where the texel is opaque and the
  /// colour white at full opacity, blended as Blend does otherwise. The
  /// same pixels as Blend of a picture whose every row is its texel's colour.
  static void Spread(const Area& area, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t alpha);
};

}  // namespace kolva
