#pragma once

#include <vector>

#include "world/AObjectPoolControler.hpp"
#include "world/Pickup.hpp"

namespace kolva {

/// A pickup layer (the world's apples or its carrots): spawns its pickups at
/// the spawn line at one of a few heights, scrolls and recycles them like
/// the base.
class PickupControler final : public AObjectPoolControler<Pickup> {
 public:
  /// Heights at which pickups appear; 0 when empty.
  std::vector<float> yPos;

  /// The base spawn, then the pickup is put at (xSpawnPosition, a random
  /// entry of yPos) and announces itself (Pickup::Init).
  Handle<Pickup> SpawnObject() override;
};

}  // namespace kolva
