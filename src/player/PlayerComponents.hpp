#pragma once

namespace kolva {

class ComponentRegistry;

/// Registers the steed's components for templates:
/// - "Player": "m_JumpHeight", "m_MaxJumps", "m_PowerupTime",
///   "m_InvincibilityTime", "m_InvincibilityCooldown", "m_PointPerSecond",
///   "m_PointPerSecondPowerup" (numbers; the times and rates above 0) and the
///   references "m_Rigidbody", "m_Animator", "m_SpriteRenderer" (components)
///   and "m_CarrotGetPopup" (an object);
/// - "InputManager" (no fields);
/// - "NearGroundSensor": "m_Player" (optional reference).
void RegisterPlayerComponents(ComponentRegistry& registry);

}  // namespace kolva
