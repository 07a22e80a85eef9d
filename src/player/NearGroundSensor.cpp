/*
 * Passes a trigger contact on to the player's own OnTriggerEnter when the other object is tagged
 * as ground; without a player it is dropped.
 */
#include "player/NearGroundSensor.hpp"

#include "core/Tags.hpp"
#include "platform/scene/GameObject.hpp"
#include "player/Player.hpp"

namespace kolva {

void NearGroundSensor::Awake() {
  if (m_Player.Get() == nullptr) {
    m_Player = GetGameObject().GetComponentInParent<Player>();
  }
}

void NearGroundSensor::OnTriggerEnter(GameObject& other) {
  if (!other.CompareTag(Tags::Ground)) {
    return;
  }
  if (Player* player = m_Player.Get()) {
    player->OnTriggerEnter(other);
  }
}

}  // namespace kolva
