#include "flow/FlowComponents.hpp"

#include "flow/TitleCard.hpp"
#include "flow/UILogos.hpp"
#include "flow/UITitleCard.hpp"

namespace kolva {

void RegisterFlowComponents(ComponentRegistry& registry) {
  UILogos::Register(registry);
  UITitleCard::Register(registry);
  TitleCard::Register(registry);
}

}  // namespace kolva
