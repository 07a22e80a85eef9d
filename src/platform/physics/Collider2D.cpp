/*
 * Keeps one Box2D fixture in step with the component's state. OnEnable and OnDisable go through
 * ApplyState, which compares what is wanted with what exists and then attaches or detaches;
 * setters store their value and call Rebuild, which does both in turn. Either route hands the
 * collider to the PhysicsWorld's queue while that world is locked, because Box2D allows no
 * fixtures or bodies to be made or destroyed then. The fixture sits on a Rigidbody2D's body or on
 * a static body this collider owns, and m_OwnBody records which, so that Detach undoes the right
 * thing.
 */
#include "platform/physics/Collider2D.hpp"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/data/DataNode.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/math/MathF.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/scene/GameObject.hpp"

namespace kolva {

namespace {
constexpr float DEG_TO_RAD = 0.017453292519943295f;
}

Collider2D::~Collider2D() {
  Detach();
}

void Collider2D::SetOffset(Vec2 offset) {
  m_Offset = offset;
  Rebuild();
}

void Collider2D::SetTrigger(bool isTrigger) {
  m_IsTrigger = isTrigger;
  Rebuild();
}

// A negative density becomes 0. Outside the world the value is just stored, and the next Attach
// reads it.
void Collider2D::SetDensity(float density) {
  m_Density = density < 0.0f ? 0.0f : density;
  Rebuild();
}

void Collider2D::SetFriction(float friction) {
  m_Friction = friction < 0.0f ? 0.0f : friction;
  Rebuild();
}

Rigidbody2D* Collider2D::GetAttachedRigidbody() const {
  // A body of the collider's own has no Rigidbody2D behind it, so it counts as unattached.
  if (m_Fixture == nullptr || m_OwnBody) {
    return nullptr;
  }
  const auto* link = reinterpret_cast<const PhysicsBodyLink*>(m_Body->GetUserData().pointer);
  return link != nullptr ? link->rigidbody : nullptr;
}

void Collider2D::OnEnable() {
  ApplyState();
}

void Collider2D::OnDisable() {
  ApplyState();
}

void Collider2D::Rebuild() {
  if (m_Fixture == nullptr) {
    return;
  }
  if (m_World->IsLocked()) {
    m_World->QueueRefresh(*this);
    return;
  }
  Detach();
  Attach();
}

void Collider2D::ApplyState() {
  const bool wanted = IsActiveAndEnabled() && !GetGameObject().IsDestroyed();
  // Nothing to do when the fixture's presence already matches. This also means a collider that
  // never entered the world can be disabled without looking for a PhysicsWorld.
  if (wanted == (m_Fixture != nullptr)) {
    return;
  }
  if (m_World == nullptr) {
    m_World = GetEngine().FindSystem<PhysicsWorld>();
    if (m_World == nullptr) {
      if (!m_WarnedNoWorld) {
        m_WarnedNoWorld = true;
        Log::Error("Collider2D on {0}: the engine has no PhysicsWorld; the collider does nothing",
                   GetGameObject().GetName());
      }
      return;
    }
  }
  if (m_World->IsLocked()) {
    m_World->QueueRefresh(*this);
    return;
  }
  if (wanted) {
    Attach();
  } else {
    Detach();
  }
}

void Collider2D::Attach() {
  if (m_Fixture != nullptr || m_World == nullptr || m_World->IsLocked()) {
    return;
  }
  Transform& own = GetTransform();
  Rigidbody2D* rigidbody = GetGameObject().GetComponentInParent<Rigidbody2D>();
  // A null body, whether from a missing Rigidbody2D or from EnsureBody, leads to the static body
  // below.
  b2Body* body = rigidbody != nullptr ? rigidbody->EnsureBody() : nullptr;
  Transform* bodyTransform = nullptr;
  if (body != nullptr) {
    m_OwnBody = false;
    bodyTransform = &rigidbody->GetTransform();
    m_BodyObject = rigidbody->GetGameObject().GetHandle();
  } else {
    m_OwnLink.transform = &own;
    m_OwnLink.writeBack = false;
    body = m_World->CreateBody(RigidbodyType2D::Static, m_OwnLink);
    m_OwnBody = true;
    bodyTransform = &own;
    m_BodyObject = GetGameObject().GetHandle();
  }

  // The shape in the body's frame: the offset point through this object's
  // Transform, then back into the (unscaled) frame of the body's object.
  const Vec2 scaleWorld = own.GetLossyScale();
  // Sizes need positive factors, so a mirrored object with scale (-2, 1) gets (2, 1).
  const Vec2 scale{std::fabs(scaleWorld.x), std::fabs(scaleWorld.y)};
  // Turning the world-space difference by minus the body's angle gives body coordinates. With the
  // body at (2, 0) turned 90 degrees and the offset point at (2, 1), delta is (0, 1), c is 0 and s
  // is -1, so the centre is (1, 0).
  const Vec2 delta = own.TransformPoint(m_Offset) - bodyTransform->GetPosition();
  const float bodyAngle = bodyTransform->GetRotation() * DEG_TO_RAD;
  const float c = MathF::Cos(-bodyAngle);
  const float s = MathF::Sin(-bodyAngle);
  const Vec2 center{c * delta.x - s * delta.y, s * delta.x + c * delta.y};
  // For a collider on its own body both angles come from the same Transform, so this is 0.
  const float angle = own.GetRotation() * DEG_TO_RAD - bodyAngle;

  b2FixtureDef def;
  def.density = m_IsTrigger ? 0.0f : m_Density;  // triggers weigh nothing
  def.friction = m_Friction;
  def.restitution = 0.0f;
  def.isSensor = m_IsTrigger;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  m_Body = body;
  m_Fixture = CreateShape(*body, def, center, angle, scale);
  if (!m_OwnBody) {
    rigidbody->ApplyMass();  // Box2D recomputed it from the fixtures
  }
  if (body->GetType() != b2_dynamicBody) {
    m_World->WakeSleepersTouching(*body);  // a trigger switched on over a sleeper
  }
}

void Collider2D::Detach() {
  if (m_Fixture == nullptr) {
    return;
  }
  // A shared body must outlive this collider, so only the fixture is taken off it, and its mass is
  // then applied anew without that shape.
  if (m_OwnBody) {
    m_World->DestroyBody(m_Body);  // takes the fixture with it
  } else {
    m_Body->DestroyFixture(m_Fixture);
    if (auto* link = reinterpret_cast<PhysicsBodyLink*>(m_Body->GetUserData().pointer);
        link != nullptr && link->rigidbody != nullptr) {
      link->rigidbody->ApplyMass();
      m_World->Track(*m_Body);  // a body left off without colliders may be parked
    }
  }
  // Cleared last, as the steps above still need these pointers. m_World stays, so a later Attach
  // can use it again.
  m_Fixture = nullptr;
  m_Body = nullptr;
  m_OwnBody = false;
  m_BodyObject = ObjectHandle{};
}

// Only forgets the pointers: the fixture goes away with its body, and destroying it here as well
// would free it twice.
void Collider2D::OnBodyLost() {
  m_Fixture = nullptr;
  m_Body = nullptr;
  m_OwnBody = false;
  m_BodyObject = ObjectHandle{};
}

// Each setter runs only when its field was read, so other settings keep their values. With a
// fixture already in place, each setter but SetReportsToBody asks for a rebuild of its own.
void Collider2D::ReadColliderFields(const DataNode& json) {
  Vec2 offset;
  if (json.GetVec2("offset", offset, Presence::Optional)) {
    SetOffset(offset);
  }
  bool flag = false;
  if (json.GetBool("isTrigger", flag, Presence::Optional)) {
    SetTrigger(flag);
  }
  if (json.GetBool("reportsToBody", flag, Presence::Optional)) {
    SetReportsToBody(flag);
  }
  float value = 0.0f;
  if (json.GetFloatAtLeast("density", 0.0f, value, Presence::Optional)) {
    SetDensity(value);
  }
  if (json.GetFloatAtLeast("friction", 0.0f, value, Presence::Optional)) {
    SetFriction(value);
  }
}

}  // namespace kolva
