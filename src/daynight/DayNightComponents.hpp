#pragma once

namespace kolva {

class ComponentRegistry;

/// Registers the day-night cycle's components for templates:
/// SunMoonController and NightLook (every world's template has one), each
/// with the fields its own Register lists. Called once at start-up by
/// whoever builds the registry.
void RegisterDayNightComponents(ComponentRegistry& registry);

}  // namespace kolva
