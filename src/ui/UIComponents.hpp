#pragma once

namespace kolva {

class ComponentRegistry;

/// Registers the game UI's components for templates: "UI" (the UI manager,
/// see UI.hpp for its fields), and the options card's "UIOptionsCard",
/// "UIOptionsSlot" and "UIOptionsHeader". Called once at start-up by whoever
/// builds the registry.
void RegisterGameUiComponents(ComponentRegistry& registry);

}  // namespace kolva
