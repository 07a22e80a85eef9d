/*
 * Registers the run panel and the tip card component with the given registry.
 */
#include "hud/HudComponents.hpp"

#include "hud/FirstRunTips.hpp"
#include "hud/UIGameplayPanel.hpp"

namespace kolva {

void RegisterHudComponents(ComponentRegistry& registry) {
  UIGameplayPanel::Register(registry);
  FirstRunTips::Register(registry);
}

}  // namespace kolva
