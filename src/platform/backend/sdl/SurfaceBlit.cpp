#include "platform/backend/sdl/SurfaceBlit.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kolva {

namespace {

// The arithmetic of SDL's own blitters, to the bit, so a picture looks the
// same whoever copies it: without a colour or an opacity, its blend of
// straight alpha ((s * a >> 8) + (d * (255 - a) >> 8), a texel of alpha 255
// copied, one of 0 left out); with them, its modulating blend (each
// product divided by 255, rounded down).

/// x / 255 rounded down, for x up to 255 × 255.
inline std::uint32_t Div255(std::uint32_t x) {
  return (x + 1u + (x >> 8)) >> 8;
}

/// One texel (0xAARRGGBB) over one output pixel, colour and opacity
/// `mod` = (r, g, b, a) multiplied in where `modulated`; the padding byte
/// is left alone.
inline std::uint32_t BlendPixel(std::uint32_t src, std::uint32_t dst, const std::uint32_t mod[4], bool modulated) {
  const std::uint32_t sourceAlpha = src >> 24;
  const std::uint32_t a = modulated ? Div255(sourceAlpha * mod[3]) : sourceAlpha;
  if (!modulated && a == 255u) {
    return (dst & 0xFF000000u) | (src & 0x00FFFFFFu);
  }
  if (!modulated && a == 0u) {
    return dst;
  }
  std::uint32_t out = dst & 0xFF000000u;
  for (int shift = 0, channel = 2; shift < 24; shift += 8, --channel) {
    const std::uint32_t s = (src >> shift) & 0xFFu;
    const std::uint32_t d = (dst >> shift) & 0xFFu;
    std::uint32_t value = 0;
    if (modulated) {
      const std::uint32_t tinted = Div255(s * mod[channel]);
      value = Div255(tinted * a) + Div255((255u - a) * d);
    } else {
      value = ((s * a) >> 8) + ((d * (255u - a)) >> 8);
    }
    out |= value << shift;
  }
  return out;
}

#if defined(__SSE2__)
/// x / 255 rounded down in each 16-bit lane.
inline __m128i Div255(__m128i x) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

/// Two texels (16-bit lanes B G R A B G R A) over two output pixels.
inline __m128i BlendTwo(__m128i src, __m128i dst, __m128i mod, bool modulated) {
  const __m128i full = _mm_set1_epi16(255);
  if (modulated) {
    src = Div255(_mm_mullo_epi16(src, mod));
    const __m128i alpha =
        _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_add_epi16(Div255(_mm_mullo_epi16(src, alpha)), Div255(_mm_mullo_epi16(_mm_sub_epi16(full, alpha), dst)));
  }
  const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  const __m128i blended = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(src, alpha), 8),
                                        _mm_srli_epi16(_mm_mullo_epi16(dst, _mm_sub_epi16(full, alpha)), 8));
  // Alpha 255 copies the texel, alpha 0 keeps the pixel.
  const __m128i opaque = _mm_cmpeq_epi16(alpha, full);
  const __m128i empty = _mm_cmpeq_epi16(alpha, _mm_setzero_si128());
  const __m128i chosen = _mm_or_si128(_mm_and_si128(opaque, src), _mm_andnot_si128(opaque, blended));
  return _mm_or_si128(_mm_and_si128(empty, dst), _mm_andnot_si128(empty, chosen));
}
#endif

}  // namespace

void SurfaceBlit::Blend(const Area& area, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t alpha) {
  const std::uint32_t mod[4] = {r, g, b, alpha};
  const bool modulated = r != 255 || g != 255 || b != 255 || alpha != 255;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i modLanes = _mm_setr_epi16(b, g, r, alpha, b, g, r, alpha);
#endif
  for (int y = 0; y < area.height; ++y) {
    const std::ptrdiff_t sourceRow = area.mirrorY ? -static_cast<std::ptrdiff_t>(y) : y;
    const auto* src = reinterpret_cast<const std::uint32_t*>(area.source + sourceRow * area.sourcePitch);
    auto* dst = reinterpret_cast<std::uint32_t*>(area.target + static_cast<std::ptrdiff_t>(y) * area.targetPitch);
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= area.width; x += 4) {
      __m128i texels;
      if (area.mirrorX) {
        texels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src - x - 3));
        texels = _mm_shuffle_epi32(texels, _MM_SHUFFLE(0, 1, 2, 3));
      } else {
        texels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
      }
      const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
      const __m128i low =
          BlendTwo(_mm_unpacklo_epi8(texels, zero), _mm_unpacklo_epi8(pixels, zero), modLanes, modulated);
      const __m128i high =
          BlendTwo(_mm_unpackhi_epi8(texels, zero), _mm_unpackhi_epi8(pixels, zero), modLanes, modulated);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_packus_epi16(low, high));
    }
#endif
    for (; x < area.width; ++x) {
      dst[x] = BlendPixel(area.mirrorX ? src[-x] : src[x], dst[x], mod, modulated);
    }
  }
}

void SurfaceBlit::Copy(const Area& area) {
  for (int y = 0; y < area.height; ++y) {
    const std::ptrdiff_t sourceRow = area.mirrorY ? -static_cast<std::ptrdiff_t>(y) : y;
    const std::uint8_t* src = area.source + sourceRow * area.sourcePitch;
    std::uint8_t* dst = area.target + static_cast<std::ptrdiff_t>(y) * area.targetPitch;
    if (!area.mirrorX) {
      // The texel's alpha byte lands on the output's padding byte.
      std::memcpy(dst, src, static_cast<std::size_t>(area.width) * 4);
      continue;
    }
    const auto* from = reinterpret_cast<const std::uint32_t*>(src);
    auto* to = reinterpret_cast<std::uint32_t*>(dst);
    for (int x = 0; x < area.width; ++x) {
      to[x] = from[-x];
    }
  }
}

void SurfaceBlit::Spread(const Area& area, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t alpha) {
  const std::uint32_t mod[4] = {r, g, b, alpha};
  const bool modulated = r != 255 || g != 255 || b != 255 || alpha != 255;
  for (int y = 0; y < area.height; ++y) {
    const std::ptrdiff_t sourceRow = area.mirrorY ? -static_cast<std::ptrdiff_t>(y) : y;
    std::uint32_t texel = 0;
    std::memcpy(&texel, area.source + sourceRow * area.sourcePitch, sizeof texel);
    auto* dst = reinterpret_cast<std::uint32_t*>(area.target + static_cast<std::ptrdiff_t>(y) * area.targetPitch);
    if (!modulated && (texel >> 24) == 255u) {
      // As Copy: the texel's alpha byte lands on the output's padding byte.
      std::fill(dst, dst + area.width, texel);
    } else if (modulated || (texel >> 24) != 0u) {
      for (int x = 0; x < area.width; ++x) {
        dst[x] = BlendPixel(texel, dst[x], mod, modulated);
      }
    }
  }
}

}  // namespace kolva
