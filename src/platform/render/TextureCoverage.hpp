#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/render/RenderTypes.hpp"

namespace kolva {

/// Where a picture is opaque and where it shows what is behind it: a short
/// list of rectangles of texels that together cover every texel that is not
/// wholly transparent, each marked opaque or not. Drawn pixel for pixel, a
/// texture is copied piece by piece: the opaque pieces without blending, the
/// see-through ones blended, and what no piece covers not at all. On a
/// software renderer blending is most of a frame's cost, and the world's
/// wide strips are mostly empty sky above a solid hill or ground.
///
/// Measured from the pixels when a texture is made (the renderer does it in
/// CreateTexture); plain data, kept by the texture.
class TextureCoverage final {
 public:
  /// The side in texels of the square cells a picture is judged by: a cell
  /// is opaque when every texel in it is, empty when none shows at all.
  static constexpr int CELL = 16;

  struct Piece final {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool opaque = false;
    constexpr bool operator==(const Piece&) const = default;
  };

  /// No pieces: a picture that draws nothing.
  TextureCoverage() = default;
  /// Measures `width` × `height` straight-alpha pixels (0xAARRGGBB), rows
  /// `pitchBytes` apart, in cells of `cell` texels.
  static TextureCoverage Measure(const std::uint32_t* argb, int width, int height, int pitchBytes, int cell = CELL);

  /// The pieces, row by row from the top, left to right within a row.
  const std::vector<Piece>& GetPieces() const { return m_Pieces; }
  /// Texels inside opaque pieces, and inside see-through ones.
  long GetOpaqueArea() const;
  long GetTranslucentArea() const;
  /// The longest run of texel rows that are opaque from edge to edge, rows
  /// GetBandTop() to GetBandBottom() - 1 (none when the two are equal): what
  /// a draw of the whole picture surely hides (a hill's solid foot).
  int GetBandTop() const { return m_BandTop; }
  int GetBandBottom() const { return m_BandBottom; }

  /// Splits a draw of the part `source` (texels) of the picture, placed
  /// pixel for pixel at `destination` (the same size as `source`, whole
  /// pixels) and mirrored by `flip`, into one call `draw(pieceSource,
  /// pieceDestination, opaque)` per piece that shows inside `bounds` (the
  /// target's pixels; parts outside are left to the renderer's clipping).
  /// Allocates nothing.
  template <class Draw>
  void ForEachPiece(const RectF& source, const RectF& destination, Flip flip, const RectF& bounds, Draw&& draw) const;

 private:
  std::vector<Piece> m_Pieces;
  int m_BandTop = 0;
  int m_BandBottom = 0;
};

template <class Draw>
void TextureCoverage::ForEachPiece(const RectF& source, const RectF& destination, Flip flip, const RectF& bounds,
                                   Draw&& draw) const {
  const bool mirrorX = (static_cast<int>(flip) & static_cast<int>(Flip::Horizontal)) != 0;
  const bool mirrorY = (static_cast<int>(flip) & static_cast<int>(Flip::Vertical)) != 0;
  const float sourceRight = source.x + source.w;
  const float sourceBottom = source.y + source.h;
  for (const Piece& piece : m_Pieces) {
    // The piece cut to the part of the picture drawn.
    const float left = std::fmax(static_cast<float>(piece.x), source.x);
    const float top = std::fmax(static_cast<float>(piece.y), source.y);
    const float right = std::fmin(static_cast<float>(piece.x + piece.w), sourceRight);
    const float bottom = std::fmin(static_cast<float>(piece.y + piece.h), sourceBottom);
    if (right <= left || bottom <= top) {
      continue;
    }
    RectF to{mirrorX ? destination.x + (sourceRight - right) : destination.x + (left - source.x),
             mirrorY ? destination.y + (sourceBottom - bottom) : destination.y + (top - source.y), right - left,
             bottom - top};
    if (to.x >= bounds.x + bounds.w || to.y >= bounds.y + bounds.h || to.x + to.w <= bounds.x ||
        to.y + to.h <= bounds.y) {
      continue;  // off the target
    }
    draw(RectF{left, top, right - left, bottom - top}, to, piece.opaque);
  }
}

}  // namespace kolva
