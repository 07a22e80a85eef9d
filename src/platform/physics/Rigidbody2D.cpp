/*
 * Keeps a component's physics settings and the Box2D body built from them in step. ApplyState, run
 * on enabling and disabling, makes the body through EnsureBody when it is first needed and
 * otherwise corrects its type and enabled flag. Setters keep their value in the component as well
 * as passing it to a live body, so a body made later starts with the same settings. While a body
 * is parked, its velocity and sleep state live here until EnsureBody rebuilds it. Changes to the
 * enabled flag, type or sleep must be followed by Track, or the world's body list and sleeper
 * count go stale.
 */
#include "platform/physics/Rigidbody2D.hpp"

#include <box2d/box2d.h>

#include <vector>

#include "platform/data/DataNode.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"

namespace kolva {

namespace {

b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    case RigidbodyType2D::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

constexpr float DEG_TO_RAD = 0.017453292519943295f;

}  // namespace

Rigidbody2D::~Rigidbody2D() {
  ReleaseBody();
}

PhysicsWorld* Rigidbody2D::FindWorld() {
  if (m_World == nullptr) {
    m_World = GetEngine().FindSystem<PhysicsWorld>();
    // The error is logged once per component, but the lookup is repeated on later calls until a
    // world is found.
    if (m_World == nullptr && !m_WarnedNoWorld) {
      m_WarnedNoWorld = true;
      Log::Error("Rigidbody2D on {0}: the engine has no PhysicsWorld; the body is not simulated",
                 GetGameObject().GetName());
    }
  }
  return m_World;
}

b2Body* Rigidbody2D::EnsureBody() {
  if (m_Body != nullptr) {
    return m_Body;
  }
  PhysicsWorld* world = FindWorld();
  // Box2D cannot create bodies during its step, so callers must expect null here.
  if (world == nullptr || world->IsLocked()) {
    return nullptr;
  }
  m_Link.transform = &GetTransform();
  m_Link.rigidbody = this;
  m_Link.writeBack = true;
  // For a parked body the last argument keeps its old place in the world's order and takes it off
  // the parked count.
  m_Body = world->CreateBody(m_Type, m_Link, m_Parked);
  m_Body->SetGravityScale(m_GravityScale);
  m_Body->SetSleepingAllowed(m_SleepingAllowed);
  m_Body->SetFixedRotation(m_FixedRotation);
  m_Body->SetLinearVelocity(b2Vec2(m_Velocity.x, m_Velocity.y));
  // Comes after the velocity, because setting a velocity other than 0 would wake the body again.
  if (m_Parked && m_ParkedAsleep) {
    m_Body->SetAwake(false);
  }
  // The count was already lowered by CreateBody; left true, this flag would make ReleaseBody lower
  // it a second time.
  m_Parked = false;
  m_Body->SetEnabled(IsActiveAndEnabled() && !GetGameObject().IsDestroyed());
  // CreateBody recorded the body as enabled, so this takes it off the enabled list if it has just
  // been switched off.
  world->Track(*m_Body);
  AdoptColliders(GetGameObject());
  // Last, because fixtures gained during adoption change the mass Box2D computes.
  ApplyMass();
  return m_Body;
}

// Walks the subtree and moves colliders that had a body of their own onto this one, by detaching
// and attaching them again. It stops at a descendant with its own Rigidbody2D.
void Rigidbody2D::AdoptColliders(GameObject& object) {
  Rigidbody2D* owner = object.GetComponent<Rigidbody2D>();
  if (owner != nullptr && owner != this) {
    return;  // that subtree belongs to another body
  }
  for (std::size_t i = 0; i < object.GetComponentCount(); ++i) {
    Component& component = object.GetComponentAt(i);
    if (!component.IsA(Collider2D::StaticTypeId())) {
      continue;
    }
    auto& collider = static_cast<Collider2D&>(component);
    if (collider.UsesOwnBody()) {
      collider.Detach();
      collider.Attach();
    }
  }
  for (GameObject* child : object.GetChildren()) {
    AdoptColliders(*child);
  }
}

void Rigidbody2D::Park() {
  // Checked again at parking time: since it was queued, the body may have been enabled, made
  // dynamic or given a fixture.
  if (m_Body == nullptr || m_Body->IsEnabled() || m_Body->GetType() == b2_dynamicBody ||
      m_Body->GetFixtureList() != nullptr || m_World->IsLocked()) {
    return;
  }
  const b2Vec2 v = m_Body->GetLinearVelocity();
  m_Velocity = {v.x, v.y};
  m_ParkedAsleep = !m_Body->IsAwake();
  m_World->ParkBody(m_Body);
  m_Body = nullptr;
  m_Parked = true;
}

void Rigidbody2D::ApplyState() {
  if (m_Body == nullptr) {
    if (IsActiveAndEnabled() && !GetGameObject().IsDestroyed()) {
      // Back from parking: switched on as a disabled body is switched on.
      const bool parked = m_Parked;
      if (EnsureBody() != nullptr && parked && m_Body->GetType() != b2_dynamicBody) {
        m_World->WakeSleepersTouching(*m_Body);
      }
    }
    return;
  }
  if (m_World->IsLocked()) {
    // ApplyQueued calls this method again after the step, and it then acts on the state of that
    // moment.
    m_World->QueueRefresh(*this);
    return;
  }
  if (m_Body->GetType() != ToB2(m_Type)) {
    m_Body->SetType(ToB2(m_Type));
    // SetType makes Box2D recompute the mass from the fixtures, which discards a fixed mass.
    ApplyMass();
  }
  const bool enabled = IsActiveAndEnabled() && !GetGameObject().IsDestroyed();
  if (enabled && !m_Body->IsEnabled()) {
    // Start from where the game put the object while the body was off.
    m_Link.position = GetTransform().GetPosition();
    m_Link.angle = GetTransform().GetRotation();
    // SyncFromTransforms skips disabled bodies, so the pose may be stale. It is set before
    // enabling so that contacts start at the new place, and the link is updated so the next step
    // sees no move.
    m_Body->SetTransform(b2Vec2(m_Link.position.x, m_Link.position.y), m_Link.angle * DEG_TO_RAD);
  }
  if (enabled != m_Body->IsEnabled()) {
    m_Body->SetEnabled(enabled);
    if (enabled && m_Body->GetType() != b2_dynamicBody) {
      m_World->WakeSleepersTouching(*m_Body);
    }
  }
  m_World->Track(*m_Body);  // enabled or not, and a new type wakes it
}

// Runs from both OnDestroy and the destructor; the second call finds nothing parked and no body,
// and does nothing.
void Rigidbody2D::ReleaseBody() {
  if (m_Parked) {
    m_World->ForgetParked();
    m_Parked = false;
  }
  if (m_Body == nullptr) {
    return;
  }
  // Colliders must be told first, since DestroyBody clears the fixture pointers used to reach
  // them.
  for (b2Fixture* f = m_Body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
    if (auto* collider = reinterpret_cast<Collider2D*>(f->GetUserData().pointer)) {
      collider->OnBodyLost();
    }
  }
  m_World->DestroyBody(m_Body);
  m_Body = nullptr;
}

void Rigidbody2D::OnEnable() {
  ApplyState();
}

void Rigidbody2D::OnDisable() {
  ApplyState();
}

void Rigidbody2D::OnDestroy() {
  ReleaseBody();
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (m_Parked && type != m_Type) {
    // Rebuilt with the old m_Type, so that ApplyState below sees a difference and converts it
    // through SetType.
    EnsureBody();  // a new type acts on the body as it was
  }
  m_Type = type;
  if (m_Body != nullptr) {
    ApplyState();
  }
}

Vec2 Rigidbody2D::GetVelocity() const {
  if (m_Body == nullptr) {
    return m_Velocity;
  }
  const b2Vec2 v = m_Body->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
  m_Velocity = velocity;
  if (m_Parked && m_Type != RigidbodyType2D::Static && velocity.x * velocity.x + velocity.y * velocity.y > 0.0f) {
    m_ParkedAsleep = false;  // a velocity wakes a body
  }
  if (m_Body != nullptr) {
    m_Body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));  // wakes it, when not 0
    m_World->Track(*m_Body);
  }
}

void Rigidbody2D::SetGravityScale(float scale) {
  m_GravityScale = scale;
  if (m_Body != nullptr) {
    m_Body->SetGravityScale(scale);
  }
}

float Rigidbody2D::GetMass() const {
  return m_Body != nullptr ? m_Body->GetMass() : 0.0f;
}

void Rigidbody2D::SetMass(float mass) {
  // Zero stands for no fixed mass: the body then keeps what its fixtures give.
  m_FixedMass = mass > 0.0f ? mass : 0.0f;
  if (m_Body != nullptr && !m_World->IsLocked()) {
    m_Body->ResetMassData();
    ApplyMass();
  }
}

void Rigidbody2D::ApplyMass() {
  if (m_Body == nullptr || m_FixedMass <= 0.0f || m_Body->GetType() != b2_dynamicBody || m_World->IsLocked()) {
    return;
  }
  b2MassData data;
  m_Body->GetMassData(&data);
  if (data.mass > 0.0f) {
    // Scales the inertia with the mass, so the distribution stays that of the fixtures: mass 2 and
    // inertia 0.5 with a fixed mass of 6 give inertia 1.5.
    data.I *= m_FixedMass / data.mass;
  }
  data.mass = m_FixedMass;
  m_Body->SetMassData(&data);
}

// Without a body the impulse is dropped, not stored for later.
void Rigidbody2D::AddImpulse(Vec2 impulse) {
  if (m_Body != nullptr) {
    m_Body->ApplyLinearImpulseToCenter(b2Vec2(impulse.x, impulse.y), true);
    // The impulse may have woken a disabled sleeper, which the world counts.
    m_World->Track(*m_Body);
  }
}

void Rigidbody2D::SetSleepingAllowed(bool allowed) {
  m_SleepingAllowed = allowed;
  if (m_Parked && !allowed && m_Type != RigidbodyType2D::Static) {
    m_ParkedAsleep = false;  // as Box2D wakes a body that may no longer sleep
  }
  if (m_Body != nullptr) {
    m_Body->SetSleepingAllowed(allowed);  // wakes it, when not allowed
    m_World->Track(*m_Body);
  }
}

bool Rigidbody2D::IsAwake() const {
  if (m_Parked) {
    return !m_ParkedAsleep;
  }
  return m_Body != nullptr && m_Body->IsAwake();
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
  m_FixedRotation = fixed;
  if (m_Body != nullptr) {
    m_Body->SetFixedRotation(fixed);  // recomputes the mass from the fixtures
    ApplyMass();
  }
}

bool Rigidbody2D::IsSimulated() const {
  return m_Body != nullptr && m_Body->IsEnabled();
}

void Rigidbody2D::Register(ComponentRegistry& registry) {
  registry.Register<Rigidbody2D>("Rigidbody2D", [](Rigidbody2D& body, ComponentData& data) {
    const DataNode& json = data.GetNode();
    int type = 0;
    if (json.GetChoice("bodyType", {"Dynamic", "Kinematic", "Static"}, type, Presence::Optional)) {
      // The index is cast straight to the enum, so the names above must stay in its order: Static
      // is 2 in both.
      body.SetBodyType(static_cast<RigidbodyType2D>(type));
    }
    float scale = 0.0f;
    if (json.GetFloat("gravityScale", scale, Presence::Optional)) {
      body.SetGravityScale(scale);
    }
    float mass = 0.0f;
    if (json.GetFloatAbove("mass", 0.0f, mass, Presence::Optional)) {
      body.SetMass(mass);
    }
    bool flag = false;
    if (json.GetBool("sleepingAllowed", flag, Presence::Optional)) {
      body.SetSleepingAllowed(flag);
    }
    if (json.GetBool("fixedRotation", flag, Presence::Optional)) {
      body.SetFixedRotation(flag);
    }
    Vec2 velocity;
    if (json.GetVec2("velocity", velocity, Presence::Optional)) {
      body.SetVelocity(velocity);
    }
  });
}

}  // namespace kolva
