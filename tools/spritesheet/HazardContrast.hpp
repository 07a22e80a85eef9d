#pragma once

#include <string>
#include <vector>

namespace spritesheet {

/// How well each thing that kills stands out from each world, by day and by
/// night: every hazard (the world's four fences and its pit, the raven and
/// the manticore) is put at several places of the world's scenery where the
/// game puts it (fences and the pit on the walking line at seven places
/// across the view, the ravens at their two heights, the manticore at three),
/// over two scrolls of the strips, and its outline is compared with what is
/// right behind it. At night the whole picture is multiplied by the night
/// tint of the day-night template, as the game does, over the world's night
/// sky when it has one (`worldN/sky_night`).
///
/// The outline of a hazard is its outermost 6 SVG units (at least three
/// pixels); for each pixel of
/// its edge, the contrast is the WCAG contrast ratio between the outline
/// pixel that stands out most (the
/// dark outline or the light rim, whichever is further from the backdrop)
/// and the backdrop just outside (the mean of the pixels within two of the
/// edge that the hazard does not cover). A pair's figure is the 5th
/// percentile over every edge pixel of every placement: 95 % of its outline
/// stands out at least that much. 3:1 is the WCAG ratio for graphics.
class HazardContrast final {
 public:
  struct Pair {
    std::string hazard;  ///< "fence", "raven", ...
    int world = 0;
    bool night = false;
    float contrast = 0.0f;  ///< the 5th percentile of the edge's ratios
  };

  /// `spritesDir` is data/sprites; the night tint is read from the
  /// DayNightObjects template beside it (data/templates).
  explicit HazardContrast(std::string spritesDir);

  /// Measures every pair at `width` × `height` pixels. False, after saying
  /// why on stderr, when a picture or the tint cannot be read.
  bool Measure(int width, int height);
  const std::vector<Pair>& GetPairs() const { return m_Pairs; }
  /// The pair of the lowest contrast (the first pair when there are none).
  Pair Lowest() const;
  /// A Markdown table: a row per hazard, a column per world and time.
  std::string Table() const;

 private:
  std::string m_Dir;
  std::vector<Pair> m_Pairs;
};

}  // namespace spritesheet
