/*
 * Hands one registry to each steed component's own Register in turn, RunEffects included, so
 * templates can use them.
 */
#include "player/PlayerComponents.hpp"

#include "player/InputManager.hpp"
#include "player/NearGroundSensor.hpp"
#include "player/Player.hpp"
#include "player/RunEffects.hpp"

namespace kolva {

void RegisterPlayerComponents(ComponentRegistry& registry) {
  Player::Register(registry);
  InputManager::Register(registry);
  NearGroundSensor::Register(registry);
  RunEffects::Register(registry);
}

}  // namespace kolva
