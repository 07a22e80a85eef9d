#pragma once

namespace kolva {

class ComponentRegistry;

/// Registers the component types of the game flow's panels and scenery
/// cards (the splash logos, the title card and scene, the results screen
/// and card) for templates.
void RegisterFlowComponents(ComponentRegistry& registry);

}  // namespace kolva
