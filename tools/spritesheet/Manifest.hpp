#pragma once

#include <string>
#include <vector>

namespace spritesheet {

/// Which edge of a picture its authored y names.
enum class Anchor { Centre, Bottom, Top };

/// One picture the sprites README lists: its name under data/sprites, its
/// SVG size (props allow a range of widths) and, for the scenery, where the
/// world template puts it.
struct SpriteSpec {
  std::string name;  ///< "world2/far", "creatures/raven_1"
  int minWidth = 0;  ///< SVG units; equal to maxWidth unless any width in the range is allowed
  int maxWidth = 0;
  int height = 0;
  bool strip = false;  ///< tiles: its right edge continues its left edge
  Anchor anchor = Anchor::Centre;
  float y = 0.0f;      ///< world units: the anchored edge's (or the centre's) height
  float speed = 0.0f;  ///< parallax factor of a strip (1 moves with the ground)
};

/// The frame of the world and the pictures every world and the creatures
/// need, as data/sprites/README.md fixes them. The tool's preview and its
/// check read the manifest from here, so a change to the README's tables
/// comes here too.
class Manifest final {
 public:
  static constexpr int WORLD_COUNT = 5;
  /// World units the camera shows across; it looks at (0, 0).
  static constexpr float VIEW_WIDTH = 21.7f;
  /// SVG units per world unit.
  static constexpr float UNITS_PER_WORLD_UNIT = 100.0f;
  /// The walking line the steed runs on and fences stand on.
  static constexpr float GROUND_LINE = -3.0f;
  /// How far the game overlaps consecutive tiles of a strip (world units).
  static constexpr float STRIP_OVERLAP = 0.05f;

  /// Every picture of world `world` (1 to WORLD_COUNT), in drawing order
  /// from the sky forwards.
  static std::vector<SpriteSpec> WorldSprites(int world);
  /// The manticore's and the raven's frames.
  static std::vector<SpriteSpec> CreatureSprites();
  /// The pictures around the run: the rider's frames, the title scene, the
  /// results scene, the game-over sign.
  static std::vector<SpriteSpec> AroundTheRunSprites();
  /// One entry of WorldSprites by its short name ("far"); the first entry
  /// when there is no such name.
  static SpriteSpec WorldSprite(int world, const std::string& shortName);
};

}  // namespace spritesheet
