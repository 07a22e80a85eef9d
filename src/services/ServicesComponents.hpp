#pragma once

namespace kolva {

class ComponentRegistry;

/// Registers the services' components for templates:
/// - "LocalizedLabel": "m_Key" (the text key; optional), "m_Label" (a
///   reference to the Text to fill; optional, else the Text on the same
///   object).
/// Called once at start-up by whoever builds the registry.
void RegisterServicesComponents(ComponentRegistry& registry);

}  // namespace kolva
