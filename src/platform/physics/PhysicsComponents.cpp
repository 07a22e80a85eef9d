/*
 * Gathers the registration of the physics components in one call, so that start-up code needs no
 * header of theirs.
 */
#include "platform/physics/PhysicsComponents.hpp"

#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace kolva {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  Rigidbody2D::Register(registry);
  BoxCollider2D::Register(registry);
  CircleCollider2D::Register(registry);
}

}  // namespace kolva
