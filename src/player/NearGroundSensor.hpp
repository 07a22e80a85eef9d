#pragma once

#include "platform/scene/Component.hpp"
#include "platform/scene/Handle.hpp"

namespace kolva {

class ComponentRegistry;
class Player;

/// The steed's near-ground sensor: on the child that carries the trigger
/// reaching a little below the hooves (its collider reports to its own
/// object only, so that what it touches is not taken for the steed's body).
/// It hands the steed the ground's touch alone: an apple or a fence met by
/// the sensor under the hooves is not the steed's.
class NearGroundSensor final : public Component {
 public:
  KOLVA_COMPONENT(NearGroundSensor, Component)

  /// Registers "NearGroundSensor" for templates: "m_Player" (optional, a reference).
  static void Register(ComponentRegistry& registry);

  /// The steed told; the template sets it ("m_Player"), else the Player on
  /// an ancestor is taken at Awake.
  Handle<Player> m_Player;

  void Awake() override;
  void OnTriggerEnter(GameObject& other) override;
};

}  // namespace kolva
