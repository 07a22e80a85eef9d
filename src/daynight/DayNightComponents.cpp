#include "daynight/DayNightComponents.hpp"

#include "daynight/NightLook.hpp"
#include "daynight/SunMoonController.hpp"

namespace kolva {

void RegisterDayNightComponents(ComponentRegistry& registry) {
  SunMoonController::Register(registry);
  NightLook::Register(registry);  // each world's night, part of its template
}

}  // namespace kolva
