/*
 * Boils a picture's alpha values down to a few rectangles. Each row of cells is judged cell by
 * cell, neighbouring cells of one kind are joined into runs, and a run that repeats the one above
 * it makes that piece taller instead of starting a new one. The same pass over the texels also
 * finds the tallest band of fully opaque rows.
 */
#include "platform/render/TextureCoverage.hpp"

#include <algorithm>
#include <cstddef>

namespace kolva {

namespace {

enum class CellKind : std::uint8_t { Empty, Translucent, Opaque };

/// A run of neighbouring cells of one kind in a row of cells, in texels.
struct Run {
  int x0;
  int x1;
  bool opaque;
};

}  // namespace

// Missing pixels or a size that is not positive give a result with no pieces and an empty band.
TextureCoverage TextureCoverage::Measure(const std::uint32_t* argb, int width, int height, int pitchBytes, int cell) {
  TextureCoverage coverage;
  if (argb == nullptr || width <= 0 || height <= 0 || cell <= 0) {
    return coverage;
  }
  // Rounded up so that a narrower last column is counted: 40 texels in cells of 16 make 3 columns,
  // the last 8 wide.
  const int columns = (width + cell - 1) / cell;
  std::vector<std::uint8_t> anyShows(static_cast<std::size_t>(columns));
  std::vector<std::uint8_t> allOpaque(static_cast<std::size_t>(columns));
  std::vector<Run> runs;
  std::vector<Piece> open;  // pieces that may still grow downwards
  std::vector<Piece> stillOpen;
  // Kept outside the loop over cells, so a band can run on from one row of cells into the next.
  int runTop = 0;
  bool runOpen = false;
  for (int cellTop = 0; cellTop < height; cellTop += cell) {
    const int cellBottom = std::min(cellTop + cell, height);
    std::fill(anyShows.begin(), anyShows.end(), std::uint8_t{0});
    std::fill(allOpaque.begin(), allOpaque.end(), std::uint8_t{1});
    for (int y = cellTop; y < cellBottom; ++y) {
      // The pitch is in bytes and rows may be padded, so the step is made on a byte pointer.
      const auto* row = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(argb) +
                                                               static_cast<std::ptrdiff_t>(y) * pitchBytes);
      std::uint32_t rowAll = 0xFFu;
      for (int column = 0; column < columns; ++column) {
        const int x0 = column * cell;
        const int x1 = std::min(x0 + cell, width);
        std::uint32_t any = 0;
        std::uint32_t all = 0xFFu;
        for (int x = x0; x < x1; ++x) {
          const std::uint32_t alpha = row[x] >> 24;
          any |= alpha;
          // The AND stays 0xFF only if every alpha is 0xFF; the OR above stays 0 only if every
          // alpha is 0.
          all &= alpha;
        }
        anyShows[static_cast<std::size_t>(column)] |= any != 0 ? 1 : 0;
        allOpaque[static_cast<std::size_t>(column)] &= all == 0xFFu ? 1 : 0;
        rowAll &= all;
      }
      // The longest run of rows opaque from edge to edge.
      if (rowAll == 0xFFu) {
        runTop = runOpen ? runTop : y;
        runOpen = true;
        // Judged by single texel rows, so a band need not start at a cell's edge. Of two equally
        // tall bands the upper one stays.
        if (y + 1 - runTop > coverage.m_BandBottom - coverage.m_BandTop) {
          coverage.m_BandTop = runTop;
          coverage.m_BandBottom = y + 1;
        }
      } else {
        runOpen = false;
      }
    }
    // This row of cells as runs of one kind.
    runs.clear();
    for (int column = 0; column < columns; ++column) {
      const auto c = static_cast<std::size_t>(column);
      const CellKind kind = anyShows[c] == 0    ? CellKind::Empty
                            : allOpaque[c] != 0 ? CellKind::Opaque
                                                : CellKind::Translucent;
      if (kind == CellKind::Empty) {
        continue;
      }
      const int x0 = column * cell;
      const int x1 = std::min(x0 + cell, width);
      const bool opaque = kind == CellKind::Opaque;
      // An empty cell leaves a gap between x1 and x0, so runs on its two sides stay apart.
      if (!runs.empty() && runs.back().x1 == x0 && runs.back().opaque == opaque) {
        runs.back().x1 = x1;
      } else {
        runs.push_back({x0, x1, opaque});
      }
    }
    // A run just like one of the row above makes that piece taller; the
    // pieces that do not go on are finished.
    stillOpen.clear();
    std::size_t o = 0;
    for (const Run& run : runs) {
      // Both lists go from left to right, so a piece that starts left of this run cannot match a
      // later one either.
      while (o < open.size() && open[o].x < run.x0) {
        coverage.m_Pieces.push_back(open[o++]);
      }
      // Both edges and the kind must agree, or the grown piece would no longer be a rectangle of
      // one kind.
      if (o < open.size() && open[o].x == run.x0 && open[o].x + open[o].w == run.x1 && open[o].opaque == run.opaque) {
        Piece grown = open[o++];
        grown.h = cellBottom - grown.y;
        stillOpen.push_back(grown);
      } else {
        stillOpen.push_back({run.x0, cellTop, run.x1 - run.x0, cellBottom - cellTop, run.opaque});
      }
    }
    while (o < open.size()) {
      coverage.m_Pieces.push_back(open[o++]);
    }
    open.swap(stillOpen);
  }
  // Pieces that reach the bottom row were still open when the loop ended.
  coverage.m_Pieces.insert(coverage.m_Pieces.end(), open.begin(), open.end());
  // Pieces were added as they finished, so a tall one from the top may come after short ones below
  // it.
  std::sort(coverage.m_Pieces.begin(), coverage.m_Pieces.end(),
            [](const Piece& a, const Piece& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  return coverage;
}

long TextureCoverage::GetOpaqueArea() const {
  long area = 0;
  for (const Piece& piece : m_Pieces) {
    area += piece.opaque ? static_cast<long>(piece.w) * piece.h : 0;
  }
  return area;
}

long TextureCoverage::GetTranslucentArea() const {
  long area = 0;
  for (const Piece& piece : m_Pieces) {
    // A single faint texel makes its whole cell count here, 256 texels for a full cell of 16 × 16.
    area += piece.opaque ? 0 : static_cast<long>(piece.w) * piece.h;
  }
  return area;
}

}  // namespace kolva
