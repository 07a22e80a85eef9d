/*
 * Plays the pickup's sound at spawn and deactivates its object once the steed collects it.
 */
#include "world/Pickup.hpp"

#include "core/Game.hpp"
#include "platform/scene/GameObject.hpp"
#include "services/audio/AudioManager.hpp"

namespace kolva {

void Pickup::Init() {
  Game::Audio().PlaySound(Sound);
}

void Pickup::OnPickup() {
  GetGameObject().SetActive(false);
}

}  // namespace kolva
