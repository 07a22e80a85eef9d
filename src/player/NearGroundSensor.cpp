/*
 * Forwards the ground's touch from a child's trigger to Player::OnTriggerEnter, which marks the
 * ground as near so that a jump pressed in the air waits for the landing.
 */
#include "player/NearGroundSensor.hpp"

#include "core/Tags.hpp"
#include "platform/data/DataNode.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "player/Player.hpp"

namespace kolva {

void NearGroundSensor::Awake() {
  // A reference already set by the template wins over the search through the ancestors.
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

void NearGroundSensor::Register(ComponentRegistry& registry) {
  registry.Register<NearGroundSensor>("NearGroundSensor", [](NearGroundSensor& sensor, ComponentData& data) {
    data.GetComponentRef("m_Player", sensor.m_Player, Presence::Optional);
  });
}

}  // namespace kolva
