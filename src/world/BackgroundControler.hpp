#pragma once

#include <vector>

#include "platform/math/Vec2.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "world/AObjectPoolControler.hpp"

namespace kolva {

/// A parallax layer of sprite tiles. As a strip (m_alignToPrevious) its
/// tiles are all in play, in a fixed circular order (pool by pool, each pool
/// in its own order), butted against each other with an overlap of OVERLAP;
/// a tile leaving on the left is moved behind the tile that is currently
/// last, so the strip never shows a gap. In a layer that is not a strip an
/// object leaving on the left jumps back to the spawn line. A tile's width
/// is its renderer's world bounds.
class BackgroundControler final : public AObjectPoolControler<SpriteRenderer> {
 public:
  /// World units by which neighbouring tiles of a strip overlap.
  static constexpr float OVERLAP = 0.05f;

  /// The layer is a gap-free strip of tiles.
  bool m_alignToPrevious = false;
  /// Local position of the strip's first tile at the start of a level.
  Vec2 m_firstObjectPosition;

  /// Lays the layer out afresh: every tile in play, each pool's first tile
  /// at m_firstObjectPosition, all active, then AlignAll.
  void Init(GameData& worldData) override;
  /// For a strip: places every tile after its predecessor (its y kept).
  void AlignAll();
  /// Wraps tiles that have left on the left; nothing is returned to a pool.
  void CheckPositions() override;
  /// Forgets every tile without deactivating it (for authoring tools).
  void ClearAll();
  /// A strip stays as it is; another layer is emptied like the base.
  void Refresh() override;

 private:
  /// The tiles in strip order; rebuilt in place, so it stops allocating
  /// once it has held every tile.
  void CollectStrip();
  static float Width(const SpriteRenderer& tile) { return tile.GetBounds().size.x; }

  std::vector<SpriteRenderer*> m_Strip;
};

}  // namespace kolva
