/*
 * Lets a template fill in a pickup's sound and points, plays that sound at each spawn and hides
 * the object once it is collected.
 */
#include "world/Pickup.hpp"

#include "core/Game.hpp"
#include "platform/data/DataNode.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "services/audio/AudioManager.hpp"
#include "services/audio/ESound.hpp"

namespace kolva {

void Pickup::Init() {
  Game::Audio().PlaySound(Sound);
}

void Pickup::OnPickup() {
  // Deactivated, not destroyed: the pool still lists the object until it is recycled.
  GetGameObject().SetActive(false);
}

void Pickup::Register(ComponentRegistry& registry) {
  registry.Register<Pickup>("Pickup", [](Pickup& pickup, ComponentData& data) {
    GetESound(data.GetNode(), "Sound", pickup.Sound);
    data.GetNode().GetInt("points", pickup.points, Presence::Optional);
  });
}

}  // namespace kolva
