#pragma once

#include <string_view>

#include "core/EPrefab.hpp"

namespace kolva {

/// Which sprites of the game stay rasterised and which are made ahead, so
/// memory holds what can be on screen and no frame waits for a picture:
/// the world in play and the steed while a run goes on, the next world of
/// the level cycle from the level's last seconds (the first world and the
/// steed from the title screen and the results on), the title's scenery
/// from the splash on (and from the results, which can go back to it),
/// the results' scenery from the steed's death on. A world's set holds what
/// its levels spawn as they go too (the obstacles and creatures of the game
/// data's levels, in that world's looks; the pickups its pools name), and
/// the steed's its run effects. The next world is made
/// ahead with what it shows as it comes in: its night sky, transparent
/// then, joins once it is in play. Each set is read from the template the
/// object is built from (RenderSystem::CollectSprites), so it needs no
/// instance and holds whatever the art names. The rasters of a set let go
/// are released once nothing draws them (a world swapped out, a screen
/// closed). Main thread, between steps; does nothing without a game root
/// or a render system.
class WorldRasters final {
 public:
  static constexpr std::string_view IN_PLAY = "world in play";
  static constexpr std::string_view NEXT = "next world";
  static constexpr std::string_view STEED = "steed";
  static constexpr std::string_view TITLE = "title screen";
  static constexpr std::string_view RESULTS = "results screen";

  /// Holds the sprites of `prefab`'s template under `key` and has them made ahead.
  static void Hold(std::string_view key, EPrefab prefab);
  /// Lets the set of `key` go.
  static void Release(std::string_view key);
  /// The world that follows level `level` (1-based) in the level cycle.
  static EPrefab NextWorld(int level);
};

}  // namespace kolva
