#pragma once

namespace kolva {

class ComponentRegistry;

/// Registers the HUD's component for templates: "UIGameplayPanel" (its
/// fields as UIGameplayPanel::Register lists them). Called once at start-up
/// by whoever builds the registry.
void RegisterHudComponents(ComponentRegistry& registry);

}  // namespace kolva
