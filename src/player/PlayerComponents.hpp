#pragma once

namespace kolva {

class ComponentRegistry;

/// Registers the steed's components for templates: Player, InputManager
/// and NearGroundSensor, each with the fields its own Register lists.
/// Called once at start-up by whoever builds the registry.
void RegisterPlayerComponents(ComponentRegistry& registry);

}  // namespace kolva
