/*
 * Hands the one registry to each developer component in turn; a further component needs its call
 * here.
 */
#include "devtools/DevtoolsComponents.hpp"

#include "devtools/Cheat.hpp"
#include "devtools/CheatToggle.hpp"
#include "devtools/FPSDebug.hpp"

namespace kolva {

void RegisterDevtoolsComponents(ComponentRegistry& registry) {
  FPSDebug::Register(registry);
  Cheat::Register(registry);
  CheatToggle::Register(registry);
}

}  // namespace kolva
