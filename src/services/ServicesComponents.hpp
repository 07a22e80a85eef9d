#pragma once

namespace kolva {

class ComponentRegistry;

/// Registers the services' components for templates: LocalizedLabel, with
/// the fields its Register lists. Called once at start-up by whoever builds
/// the registry.
void RegisterServicesComponents(ComponentRegistry& registry);

}  // namespace kolva
