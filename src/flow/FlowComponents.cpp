/*
 * Passes the caller's registry to each flow component's own static Register in turn; a component
 * type left out of this list is not registered by this function.
 */
#include "flow/FlowComponents.hpp"

#include "flow/LeaderboardsCard.hpp"
#include "flow/ShadowSteed.hpp"
#include "flow/TitleCard.hpp"
#include "flow/UILeaderboardsScreen.hpp"
#include "flow/UILogos.hpp"
#include "flow/UITitleCard.hpp"

namespace kolva {

void RegisterFlowComponents(ComponentRegistry& registry) {
  UILogos::Register(registry);
  UITitleCard::Register(registry);
  TitleCard::Register(registry);
  UILeaderboardsScreen::Register(registry);
  LeaderboardsCard::Register(registry);
  ShadowSteed::Register(registry);
}

}  // namespace kolva
