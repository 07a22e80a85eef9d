/*
 * Makes the world's component types known to a registry in a single call, by running each type's
 * own Register on it.
 */
#include "world/WorldComponents.hpp"

#include "world/Manticore.hpp"
#include "world/Obstacle.hpp"
#include "world/Pickup.hpp"
#include "world/Raven.hpp"
#include "world/World.hpp"

namespace kolva {

void RegisterWorldComponents(ComponentRegistry& registry) {
  World::Register(registry);
  Obstacle::Register(registry);
  Manticore::Register(registry);
  Raven::Register(registry);
  Pickup::Register(registry);
}

}  // namespace kolva
