#pragma once

namespace kolva {

class ComponentRegistry;

/// Registers the world's component types (World, Obstacle, Manticore, Raven,
/// Pickup) with the readers of their template fields.
void RegisterWorldComponents(ComponentRegistry& registry);

}  // namespace kolva
