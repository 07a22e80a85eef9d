#pragma once

namespace kolva {

class ComponentRegistry;

/// Registers the physics components for templates: Rigidbody2D,
/// BoxCollider2D and CircleCollider2D, each with the fields its own Register
/// lists. Called once at start-up by whoever builds the registry.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace kolva
