#pragma once

#include "platform/math/Vec2.hpp"
#include "platform/physics/PhysicsBodyLink.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/scene/Component.hpp"

class b2Body;

namespace kolva {

class ComponentRegistry;

/// A 2D rigid body on its object. Colliders on the object and its children
/// (down to the next Rigidbody2D) become its fixtures; a dynamic body's mass
/// comes from their densities (a 1×1 box of density 1 weighs 1, a body without
/// colliders weighs 1) unless SetMass fixes it.
///
/// The body follows the component: it is made when the component is first
/// enabled, disabled on OnDisable (its object deactivated: no contacts, no
/// motion), enabled again on OnEnable, and freed on OnDestroy. Values set
/// before the body exists are kept and applied when it is made. Needs a
/// PhysicsWorld in the engine; without one it does nothing (and says so once).
///
/// A kinematic or static body that stays disabled with no collider on it (a
/// pooled object's, waiting inactive) is parked at the next physics step:
/// taken out of Box2D, whose every step walks all its bodies, and made again
/// when it is needed, with its velocity and its sleep, at its old place in
/// the PhysicsWorld's order. Only Box2D's own sleep timer of it starts
/// again, and Box2D solves it after the bodies made before it was parked.
/// A dynamic body switched off stays in Box2D, disabled, as it was.
class Rigidbody2D final : public Component {
 public:
  KOLVA_COMPONENT(Rigidbody2D, Component)

  /// Registers "Rigidbody2D" for templates: "bodyType" ("Dynamic",
  /// "Kinematic" or "Static"), "gravityScale", "mass" (above 0),
  /// "sleepingAllowed", "fixedRotation", "velocity" [x, y]; every field
  /// optional and keeps the default when absent.
  static void Register(ComponentRegistry& registry);

  Rigidbody2D() = default;
  ~Rigidbody2D() override;

  RigidbodyType2D GetBodyType() const { return m_Type; }
  void SetBodyType(RigidbodyType2D type);

  /// Linear velocity in world units/s.
  Vec2 GetVelocity() const;
  void SetVelocity(Vec2 velocity);

  /// Factor on the world's gravity for this body (default 1).
  float GetGravityScale() const { return m_GravityScale; }
  void SetGravityScale(float scale);

  /// The body's mass: the fixed mass when one is set, else the colliders'
  /// (0 for kinematic and static bodies and before the body exists).
  float GetMass() const;
  /// Fixes a dynamic body's mass at `mass` whatever its colliders weigh (their
  /// shapes still set the centre and the rotational inertia, scaled to it);
  /// 0 or less takes the mass from the colliders again (the default).
  void SetMass(float mass);
  /// The fixed mass, or 0 when the colliders give it.
  float GetFixedMass() const { return m_FixedMass; }

  /// Instantaneous impulse at the centre of mass: the velocity changes at once
  /// by impulse / mass. Wakes the body. Only dynamic bodies respond.
  void AddImpulse(Vec2 impulse);

  /// Whether Box2D may put the body to sleep when it rests (default true). A
  /// body that must notice triggers moved onto it turns this off.
  bool IsSleepingAllowed() const { return m_SleepingAllowed; }
  void SetSleepingAllowed(bool allowed);
  /// Whether the body is awake in the simulation (false without a body).
  bool IsAwake() const;

  /// Keeps the body from rotating (default false).
  bool IsFixedRotation() const { return m_FixedRotation; }
  void SetFixedRotation(bool fixed);

  /// True while the body exists and takes part in the simulation.
  bool IsSimulated() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Collider2D;
  friend class PhysicsWorld;

  /// The body, made on first use or again after parking (nullptr without a
  /// world or while locked).
  b2Body* EnsureBody();
  /// Takes the body out of Box2D, when it is still disabled, not dynamic and
  /// without fixtures; its velocity and sleep are kept for EnsureBody.
  void Park();
  /// Brings the body in line with the component's state (queued while locked).
  void ApplyState();
  /// Moves colliders below that had to make static bodies of their own onto this body.
  void AdoptColliders(GameObject& object);
  void ReleaseBody();
  /// Puts the fixed mass back after Box2D recomputed it from the fixtures.
  void ApplyMass();
  PhysicsWorld* FindWorld();

  PhysicsWorld* m_World = nullptr;
  b2Body* m_Body = nullptr;
  PhysicsBodyLink m_Link;
  RigidbodyType2D m_Type = RigidbodyType2D::Dynamic;
  Vec2 m_Velocity;
  float m_GravityScale = 1.0f;
  float m_FixedMass = 0.0f;
  bool m_SleepingAllowed = true;
  bool m_FixedRotation = false;
  bool m_WarnedNoWorld = false;
  bool m_Parked = false;        // the body was taken out of Box2D while off
  bool m_ParkedAsleep = false;  // and it was asleep then
};

}  // namespace kolva
