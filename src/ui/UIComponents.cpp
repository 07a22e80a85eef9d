#include "ui/UIComponents.hpp"

#include "ui/UI.hpp"

namespace kolva {

void RegisterGameUiComponents(ComponentRegistry& registry) {
  UI::Register(registry);
}

}  // namespace kolva
