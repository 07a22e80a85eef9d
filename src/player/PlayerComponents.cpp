/*
 * Binds three component types to the names that templates use and says how two of them are filled
 * from template data. RegisterPlayerComponents gives the registry a reader function for Player and
 * for NearGroundSensor, while InputManager is registered without one. A reader receives the
 * component and its ComponentData, then has numbers and references written straight into the
 * component's fields.
 */
#include "player/PlayerComponents.hpp"

#include <limits>

#include "platform/data/DataNode.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "player/InputManager.hpp"
#include "player/NearGroundSensor.hpp"
#include "player/Player.hpp"

namespace kolva {

namespace {

// The largest finite float, used as the upper end where only the lower limit matters.
constexpr float LARGE = std::numeric_limits<float>::max();
// The rates and times are divided by or counted down: none may be 0.
constexpr float SMALLEST = 0.001f;

void ReadPlayer(Player& player, ComponentData& data) {
  const DataNode& json = data.GetNode();
  json.GetFloatInRange("m_JumpHeight", SMALLEST, LARGE, player.m_JumpHeight, Presence::Optional);
  // Zero is accepted here and for m_InvincibilityTime, unlike the fields whose range starts at
  // SMALLEST or 1.
  json.GetIntInRange("m_MaxJumps", 0, 100, player.m_MaxJumps, Presence::Optional);
  json.GetIntInRange("m_PowerupTime", 1, 3600, player.m_PowerupTime, Presence::Optional);
  json.GetFloatInRange("m_InvincibilityTime", 0.0f, LARGE, player.m_InvincibilityTime, Presence::Optional);
  json.GetFloatInRange("m_InvincibilityCooldown", SMALLEST, LARGE, player.m_InvincibilityCooldown, Presence::Optional);
  json.GetFloatInRange("m_PointPerSecond", SMALLEST, LARGE, player.m_PointPerSecond, Presence::Optional);
  json.GetFloatInRange("m_PointPerSecondPowerup", SMALLEST, LARGE, player.m_PointPerSecondPowerup, Presence::Optional);
  // These four references pass no Presence, so the default of each call applies; only the sensor's
  // m_Player asks for Optional.
  data.GetComponentRef("m_Rigidbody", player.m_Rigidbody);
  data.GetComponentRef("m_Animator", player.m_Animator);
  data.GetComponentRef("m_SpriteRenderer", player.m_SpriteRenderer);
  data.GetObjectRef("m_CarrotGetPopup", player.m_CarrotGetPopup);
}

void ReadSensor(NearGroundSensor& sensor, ComponentData& data) {
  data.GetComponentRef("m_Player", sensor.m_Player, Presence::Optional);
}

}  // namespace

void RegisterPlayerComponents(ComponentRegistry& registry) {
  registry.Register<Player>("Player", ReadPlayer);
  registry.Register<InputManager>("InputManager");
  registry.Register<NearGroundSensor>("NearGroundSensor", ReadSensor);
}

}  // namespace kolva
