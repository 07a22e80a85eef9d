/*
 * Gathers the UI manager's and the options card's component registrations behind one call, so
 * templates can name them in any order.
 */
#include "ui/UIComponents.hpp"

#include "ui/UI.hpp"
#include "ui/UIOptionsCard.hpp"
#include "ui/UIOptionsHeader.hpp"
#include "ui/UIOptionsSlot.hpp"

namespace kolva {

void RegisterGameUiComponents(ComponentRegistry& registry) {
  UI::Register(registry);
  UIOptionsCard::Register(registry);
  UIOptionsSlot::Register(registry);
  UIOptionsHeader::Register(registry);
}

}  // namespace kolva
