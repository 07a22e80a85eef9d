#pragma once

namespace kolva {

class ComponentRegistry;

/// Registers the physics components for templates, with their fields:
/// - "Rigidbody2D": "bodyType" ("Dynamic", "Kinematic" or "Static"),
///   "gravityScale", "sleepingAllowed", "fixedRotation", "velocity" [x, y];
/// - "BoxCollider2D": "size" [w, h], plus the collider fields;
/// - "CircleCollider2D": "radius", plus the collider fields;
/// collider fields: "offset" [x, y], "isTrigger", "reportsToBody", "density",
/// "friction".
/// Every field is optional and keeps the component's default when absent.
/// Called once at start-up by whoever builds the registry.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace kolva
