#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace spritesheet {

/// Whether a strip tiles: its right edge must continue its left edge
/// (shapes cut at x = 0 reappear at x = width, same colours).
class StripSeam final {
 public:
  /// Rows of `raster` where the last column does not continue into the
  /// first: the colour step across the join is much larger than the steps
  /// on either side of it, so an edge that merely happens to sit at the join
  /// is not counted, but a shape that stops there is. The broken rows' y
  /// go to `rows` when given.
  static int CountBrokenRows(SDL_Surface& raster, std::vector<int>* rows = nullptr);
  /// The most broken rows of `raster` that follow one another. An edge that
  /// crosses the join by chance breaks a row here and there; a shape cut at
  /// one edge without its other half breaks every row it spans.
  static int LongestBrokenRun(SDL_Surface& raster);
  /// The most rows in a row of `raster` (at 1 pixel per SVG unit) where
  /// both ends hold see-through colour, a few pixels wide, inside the band
  /// the game draws twice: it butts each tile `overlap` pixels into the one
  /// before, so a haze or glow crossing the join shows there as a line of
  /// double strength. Opaque shapes and clear sky are drawn twice unseen.
  static int LongestDoubledRun(SDL_Surface& raster, int overlap);

  /// A PNG of every strip's join at 1 pixel per SVG unit: `margin` pixels
  /// either side of it, one strip under the other, a red tick above each
  /// join, the whole enlarged `zoom` times (pixels kept square). Prints each
  /// strip's broken rows and where they are, and its longest run of rows
  /// drawn see-through twice. False, after saying why on stderr, when a
  /// strip cannot be read or the PNG cannot be written.
  static bool RenderJoins(const std::string& dataDir, const std::vector<std::string>& names, int margin, int zoom,
                          const std::string& out);
};

}  // namespace spritesheet
