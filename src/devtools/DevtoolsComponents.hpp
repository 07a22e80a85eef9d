#pragma once

namespace kolva {

class ComponentRegistry;

/// Registers the developer tools' components for templates: FPSDebug,
/// Cheat and CheatToggle, each with the fields its own Register lists.
/// Called once at start-up by whoever builds the registry.
void RegisterDevtoolsComponents(ComponentRegistry& registry);

}  // namespace kolva
