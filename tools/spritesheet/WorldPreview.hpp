#pragma once

#include <string>

namespace spritesheet {

/// A still of one world as the game lays it out: the sky, the strips tiled
/// as the game tiles them (two copies, the second starting
/// Manifest::STRIP_OVERLAP before the first ends, the join inside the view),
/// the ground, props, the four fences, the pit, a manticore, a raven, the
/// steed on the walking line and pickups in the air.
class WorldPreview final {
 public:
  /// `dataDir` is data/sprites; `world` 1 to Manifest::WORLD_COUNT.
  WorldPreview(std::string dataDir, int world);

  /// `scroll` (world units the ground has moved) shifts each strip by its
  /// parallax factor, so joins can be looked at in several places.
  /// Writes `out` (PNG), leaving out pictures that are missing. False,
  /// after saying why on stderr, when a picture is missing or unreadable or
  /// the PNG cannot be written.
  bool Render(int width, int height, float scroll, const std::string& out) const;

 private:
  std::string m_DataDir;
  int m_World;
};

}  // namespace spritesheet
