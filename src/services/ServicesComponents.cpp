/*
 * Hands the registry to LocalizedLabel, the one component registered here.
 */
#include "services/ServicesComponents.hpp"

#include "services/LocalizedLabel.hpp"

namespace kolva {

void RegisterServicesComponents(ComponentRegistry& registry) {
  LocalizedLabel::Register(registry);
}

}  // namespace kolva
