#pragma once

#include <string>
#include <vector>

#include "Manifest.hpp"

namespace spritesheet {

/// A picture put into the world at a position of our choosing (the rider at
/// (-8, -3), the title steed on the walking line).
struct WorldPlacement {
  std::string name;
  float x = 0.0f;
  float y = 0.0f;
  Anchor anchor = Anchor::Centre;  ///< which of its edges (or its centre) stands at y
};

/// A picture put on the UI canvas, which is 1080 units high whatever the
/// window (the game's canvas matches its height): centred across, its top
/// `top` units below the screen's top, `height` units tall, as wide as its
/// aspect ratio makes it.
struct UiPlacement {
  std::string name;
  float top = 0.0f;
  float height = 0.0f;
};

/// A still of one world as the game lays it out: the sky, the strips tiled
/// as the game tiles them (two copies, the second starting
/// Manifest::STRIP_OVERLAP before the first ends, the join inside the view),
/// the ground, props, the four fences, the pit, a manticore, a raven, the
/// steed on the walking line and pickups in the air. Placed pictures come
/// after the world, then the UI's, each in the order added.
class Canvas;

/// Paints world `world`'s scenery alone (sky, strips, ground, props, near;
/// the strips' joins placed as the preview places them after `scroll`) into
/// `canvas`, and `nightSky` (a picture's name, or empty) over its sky. False,
/// after saying why on stderr, when a picture is missing or unreadable.
bool PaintScenery(Canvas& canvas, const std::string& dataDir, int world, float scroll, const std::string& nightSky);

class WorldPreview final {
 public:
  /// `dataDir` is data/sprites; `world` 1 to Manifest::WORLD_COUNT, or 0 for
  /// no world (black behind the placed pictures).
  WorldPreview(std::string dataDir, int world);

  /// Leaves out the fences, the pit, the creatures, the steed and the
  /// pickups: the world's scenery only, for a scene of placed pictures.
  void SetBare(bool bare) { m_Bare = bare; }
  void Put(WorldPlacement placement) { m_Placed.push_back(std::move(placement)); }
  void PutOnUi(UiPlacement placement) { m_OnUi.push_back(std::move(placement)); }

  /// `scroll` (world units the ground has moved) shifts each strip by its
  /// parallax factor, so joins can be looked at in several places.
  /// Writes `out` (PNG), leaving out pictures that are missing. False,
  /// after saying why on stderr, when a picture is missing or unreadable or
  /// the PNG cannot be written.
  bool Render(int width, int height, float scroll, const std::string& out) const;

 private:
  std::string m_DataDir;
  int m_World;
  bool m_Bare = false;
  std::vector<WorldPlacement> m_Placed;
  std::vector<UiPlacement> m_OnUi;
};

}  // namespace spritesheet
