#pragma once

#include "platform/math/Vec2.hpp"
#include "platform/physics/PhysicsBodyLink.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/ObjectHandle.hpp"

class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace kolva {

class DataNode;
class PhysicsWorld;
class Rigidbody2D;

/// Base of the 2D colliders: a shape with an offset, a trigger flag, density
/// and friction. While the component is active and enabled its shape is a
/// fixture of the nearest Rigidbody2D on its object or an ancestor; without
/// one it gets a static body of its own that follows its Transform.
///
/// Shape, offset and scale are taken when the fixture is built (on OnEnable
/// and on every setter call); sizes are multiplied by the object's world scale.
/// A trigger reports contacts (OnTriggerEnter) but does not push.
class Collider2D : public Component {
 public:
  KOLVA_COMPONENT(Collider2D, Component)

  ~Collider2D() override;

  /// Reads the fields every collider's template has, all optional:
  /// "offset" [x, y], "isTrigger", "reportsToBody", "density" and
  /// "friction" (0 or more); for the Register of each shape.
  void ReadColliderFields(const DataNode& json);

  /// Centre of the shape in the object's local space.
  Vec2 GetOffset() const { return m_Offset; }
  void SetOffset(Vec2 offset);
  bool IsTrigger() const { return m_IsTrigger; }
  void SetTrigger(bool isTrigger);
  /// Mass per square world unit (default 1). Triggers add no mass whatever
  /// their density, so a sensor never changes how high a body jumps.
  float GetDensity() const { return m_Density; }
  void SetDensity(float density);
  /// Coulomb friction, 0 and up (default 0.2).
  float GetFriction() const { return m_Friction; }
  void SetFriction(float friction);

  /// Whether the object owning the rigid body hears this collider's contacts
  /// as well as the collider's own object (default true). A sensor on a
  /// child that serves one purpose (a ground sensor below the feet) turns
  /// this off, so that only the child's components hear what it touches.
  bool IsReportingToBody() const { return m_ReportsToBody; }
  void SetReportsToBody(bool reports) { m_ReportsToBody = reports; }

  /// The rigid body this collider is a fixture of, or nullptr (own static
  /// body, or not in the world). Valid for the current call. After a
  /// re-parenting the fixture moves to its new body at the next physics step.
  Rigidbody2D* GetAttachedRigidbody() const;
  /// True while the shape is in the physics world.
  bool IsInWorld() const { return m_Fixture != nullptr; }
  /// The object owning the body this collider is on (the rigid body's object,
  /// or this collider's own object).
  ObjectHandle GetBodyObject() const { return m_BodyObject; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider2D() = default;

  /// Adds the shape to `body` with the settings of `def` (density, friction,
  /// sensor flag, user data filled in). `center` is the shape's centre and
  /// `angle` (radians) its rotation in the body's frame; `scale` is the
  /// object's absolute world scale. Returns the fixture made.
  virtual b2Fixture* CreateShape(b2Body& body, const b2FixtureDef& def, Vec2 center, float angle, Vec2 scale) = 0;
  /// Rebuilds the fixture after a change of shape (no-op while not in the world).
  void Rebuild();

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;

  void Attach();
  void Detach();
  /// Called by the Rigidbody2D whose body goes away with this fixture on it.
  void OnBodyLost();
  /// Brings the fixture in line with the component's state (queued while locked).
  void ApplyState();
  bool UsesOwnBody() const { return m_Fixture != nullptr && m_OwnBody; }

  PhysicsWorld* m_World = nullptr;
  b2Body* m_Body = nullptr;
  b2Fixture* m_Fixture = nullptr;
  PhysicsBodyLink m_OwnLink;
  ObjectHandle m_BodyObject;
  Vec2 m_Offset;
  float m_Density = 1.0f;
  float m_Friction = 0.2f;
  bool m_IsTrigger = false;
  bool m_ReportsToBody = true;
  bool m_OwnBody = false;
  bool m_WarnedNoWorld = false;
};

}  // namespace kolva
