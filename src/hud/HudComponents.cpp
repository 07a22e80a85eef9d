#include "hud/HudComponents.hpp"

#include "hud/UIGameplayPanel.hpp"

namespace kolva {

void RegisterHudComponents(ComponentRegistry& registry) {
  UIGameplayPanel::Register(registry);
}

}  // namespace kolva
