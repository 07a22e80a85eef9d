#pragma once

namespace kolva {

class ComponentRegistry;

/// Registers the world's component types for templates: World, Obstacle,
/// Manticore, Raven and Pickup, each with the fields its own Register lists.
void RegisterWorldComponents(ComponentRegistry& registry);

}  // namespace kolva
