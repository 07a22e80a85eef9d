#include "platform/physics/PhysicsWorld.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/PhysicsBodyLink.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/scene/Scene.hpp"

namespace kolva {

namespace {

constexpr int VELOCITY_ITERATIONS = 8;
constexpr int POSITION_ITERATIONS = 3;
constexpr float DEG_TO_RAD = 0.017453292519943295f;
constexpr float RAD_TO_DEG = 57.29577951308232f;

/// One contact beginning, by object handles so that it survives whatever the
/// callbacks before it do to the objects.
struct ContactRecord {
  ObjectHandle colliderA;
  ObjectHandle bodyA;
  ObjectHandle colliderB;
  ObjectHandle bodyB;
  bool trigger = false;
};

Collider2D* ColliderOf(b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

PhysicsBodyLink* LinkOf(b2Body* body) {
  return reinterpret_cast<PhysicsBodyLink*>(body->GetUserData().pointer);
}

/// Where the body made `order`-th is, or would go, in a list of bodies by
/// the order they were made in.
std::vector<b2Body*>::iterator PlaceIn(std::vector<b2Body*>& list, std::uint64_t order) {
  return std::lower_bound(list.begin(), list.end(), order,
                          [](b2Body* b, std::uint64_t o) { return LinkOf(b)->order < o; });
}

/// Collects contact beginnings during b2World::Step; nothing else may happen
/// here (the world is locked).
class ContactCollector final : public b2ContactListener {
 public:
  explicit ContactCollector(std::vector<ContactRecord>& out) : m_Out(out) {}

  void BeginContact(b2Contact* contact) override {
    const Collider2D* a = ColliderOf(contact->GetFixtureA());
    const Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (a == nullptr || b == nullptr) {
      return;
    }
    ContactRecord record;
    record.colliderA = a->GetGameObject().GetHandle();
    record.bodyA = a->IsReportingToBody() ? a->GetBodyObject() : record.colliderA;
    record.colliderB = b->GetGameObject().GetHandle();
    record.bodyB = b->IsReportingToBody() ? b->GetBodyObject() : record.colliderB;
    record.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    for (const ContactRecord& seen : m_Out) {
      const bool same = (seen.colliderA == record.colliderA && seen.colliderB == record.colliderB) ||
                        (seen.colliderA == record.colliderB && seen.colliderB == record.colliderA);
      if (same && seen.trigger == record.trigger) {
        return;  // one first contact per pair and kind per step
      }
    }
    // Reserved at CONTACT_CAPACITY; grows only in a step with more beginnings
    // than that, rather than losing one.
    m_Out.push_back(record);
  }

 private:
  std::vector<ContactRecord>& m_Out;
};

/// Wakes the sleeping dynamic bodies whose fixtures overlap a queried box.
class SleeperWaker final : public b2QueryCallback {
 public:
  bool ReportFixture(b2Fixture* fixture) override {
    b2Body* body = fixture->GetBody();
    if (body->GetType() == b2_dynamicBody && body->IsEnabled() && !body->IsAwake()) {
      body->SetAwake(true);
    }
    return true;
  }
};

bool Receives(const GameObject* object) {
  return object != nullptr && !object->IsDestroyed() && object->IsActiveInHierarchy();
}

/// Calls the hook on every active component of `receiver`, stopping as soon
/// as either object leaves play. Returns whether both are still in play.
bool DispatchTo(Scene& scene, ObjectHandle receiverHandle, ObjectHandle otherHandle, bool trigger) {
  GameObject* receiver = scene.Resolve(receiverHandle);
  GameObject* other = scene.Resolve(otherHandle);
  if (!Receives(receiver) || !Receives(other)) {
    return false;
  }
  // Index loop: a callback may add components.
  for (std::size_t i = 0; i < receiver->GetComponentCount(); ++i) {
    Component& component = receiver->GetComponentAt(i);
    if (!component.IsActiveAndEnabled()) {
      continue;
    }
    if (trigger) {
      component.OnTriggerEnter(*other);
    } else {
      component.OnCollisionEnter(*other);
    }
    if (!Receives(receiver) || !Receives(other)) {
      return false;
    }
  }
  return true;
}

}  // namespace

struct PhysicsWorld::Impl {
  explicit Impl(Vec2 gravity) : world(b2Vec2(gravity.x, gravity.y)), collector(contacts) {
    contacts.reserve(CONTACT_CAPACITY);
    pendingDestroy.reserve(16);
    pendingBodies.reserve(16);
    pendingColliders.reserve(16);
    reparented.reserve(16);
    toPark.reserve(64);
    world.SetContactListener(&collector);
  }

  b2World world;
  std::vector<ContactRecord> contacts;
  ContactCollector collector;
  std::vector<b2Body*> pendingDestroy;
  std::vector<Handle<Rigidbody2D>> pendingBodies;
  std::vector<Handle<Collider2D>> pendingColliders;
  std::vector<Collider2D*> reparented;  // filled and emptied within one step
  /// Some dynamic body was asleep after the last step (see SyncFromTransforms).
  bool sleepingDynamic = false;
  /// The enabled bodies by the order they were made in (PhysicsBodyLink::order):
  /// walked from the back, Box2D's own order (latest made first). Room for
  /// every body, so that enabling one never allocates.
  std::vector<b2Body*> enabledBodies;
  /// Bodies made so far; the next one's order.
  std::uint64_t bodiesMade = 0;
  /// Disabled dynamic bodies that sleep: asleep as Box2D counts them.
  std::size_t sleepingDisabled = 0;
  /// Rigid bodies whose kinematic or static body was switched off since the
  /// last step: asked to park it then.
  std::vector<Handle<Rigidbody2D>> toPark;
  /// Bodies parked: out of Box2D, still counted.
  std::size_t parked = 0;
  /// The scene and its structure version at the last collider walk.
  const Scene* walkedScene = nullptr;
  std::uint64_t walkedStructure = 0;
};

PhysicsWorld::PhysicsWorld(Vec2 gravity) : m_Impl(std::make_unique<Impl>(gravity)) {}

PhysicsWorld::~PhysicsWorld() = default;

Vec2 PhysicsWorld::GetGravity() const {
  const b2Vec2 g = m_Impl->world.GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
  m_Impl->world.SetGravity(b2Vec2(gravity.x, gravity.y));
}

bool PhysicsWorld::IsLocked() const {
  return m_Impl->world.IsLocked();
}

std::size_t PhysicsWorld::GetBodyCount() const {
  return GetSteppedBodyCount() + m_Impl->parked;
}

std::size_t PhysicsWorld::GetSteppedBodyCount() const {
  return static_cast<std::size_t>(m_Impl->world.GetBodyCount());
}

void PhysicsWorld::OnStep(Engine& engine) {
  const Clock& clock = engine.GetClock();
  if (clock.GetTimeScale() <= 0.0f) {
    return;
  }
  Step(engine.GetScene(), clock.GetDeltaTime());
}

void PhysicsWorld::Step(Scene& scene, float deltaTime) {
  if (deltaTime <= 0.0f) {
    return;
  }
  // 1. bodies left idle out of Box2D; what the game moved or re-parented
  // since the last step
  ParkIdleBodies();
  ReattachReparented(scene);
  SyncFromTransforms();
  // 2. simulate, collecting contact beginnings
  m_Impl->contacts.clear();
  m_Impl->world.Step(deltaTime, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
  ++m_SimulatedSteps;
  // 3. changes that could not be made while locked
  ApplyQueued();
  // 4. dynamic bodies back to their Transforms
  SyncToTransforms();
  // 5. contacts to the components
  Dispatch(scene);
}

void PhysicsWorld::ReattachReparented(const Scene& scene) {
  // A collider belongs to the first rigid body on its object or an
  // ancestor; it is attached to that one, so only a change of the scene's
  // structure (a re-parenting, a component added) can make it another.
  if (m_Impl->walkedScene == &scene && m_Impl->walkedStructure == scene.GetStructureVersion()) {
    return;
  }
  m_Impl->walkedScene = &scene;
  m_Impl->walkedStructure = scene.GetStructureVersion();
  // Every body, disabled ones too (a collider may stay on a body switched
  // off). Collected first: re-attaching changes the fixture lists walked here.
  for (b2Body* body = m_Impl->world.GetBodyList(); body != nullptr; body = body->GetNext()) {
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
      Collider2D* collider = ColliderOf(f);
      if (collider == nullptr) {
        continue;
      }
      const GameObject& object = collider->GetGameObject();
      const Rigidbody2D* owner = object.GetComponentInParent<Rigidbody2D>();
      const ObjectHandle expected = owner != nullptr ? owner->GetGameObject().GetHandle() : object.GetHandle();
      if (!(collider->GetBodyObject() == expected)) {
        m_Impl->reparented.push_back(collider);
      }
    }
  }
  for (Collider2D* collider : m_Impl->reparented) {
    collider->Detach();
    collider->Attach();
  }
  m_Impl->reparented.clear();
}

void PhysicsWorld::SyncFromTransforms() {
  // Nothing here enables or disables a body: the list stays as it is.
  const std::vector<b2Body*>& bodies = m_Impl->enabledBodies;
  for (std::size_t i = bodies.size(); i-- > 0;) {
    b2Body* body = bodies[i];
    PhysicsBodyLink* link = LinkOf(body);
    if (link->transform == nullptr) {
      continue;
    }
    const Vec2 position = link->transform->GetPosition();
    const float angle = link->transform->GetRotation();
    if (position == link->position && angle == link->angle) {
      continue;
    }
    body->SetTransform(b2Vec2(position.x, position.y), angle * DEG_TO_RAD);
    // Box2D only finds contacts where one side is awake and not static: a
    // dynamic body moved by hand must simulate from its new place, and a
    // kinematic or static one moved onto a sleeping body must wake it to be
    // noticed. Waking costs an island per step, so only while some body sleeps.
    if (body->GetType() == b2_dynamicBody) {
      body->SetAwake(true);
    } else {
      WakeSleepersTouching(*body);
    }
    link->position = position;
    link->angle = angle;
  }
}

void PhysicsWorld::WakeSleepersTouching(b2Body& body) {
  if (!m_Impl->sleepingDynamic || !body.IsEnabled()) {
    return;
  }
  if (body.GetType() == b2_kinematicBody) {
    body.SetAwake(true);
  }
  // A static body cannot be awake: wake what it now overlaps instead.
  SleeperWaker waker;
  for (b2Fixture* f = body.GetFixtureList(); f != nullptr; f = f->GetNext()) {
    for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
      m_Impl->world.QueryAABB(&waker, f->GetAABB(child));
    }
  }
}

void PhysicsWorld::ApplyQueued() {
  // Index loops: applying a change never queues another (the world is unlocked now).
  for (std::size_t i = 0; i < m_Impl->pendingDestroy.size(); ++i) {
    m_Impl->world.DestroyBody(m_Impl->pendingDestroy[i]);
  }
  m_Impl->pendingDestroy.clear();
  for (std::size_t i = 0; i < m_Impl->pendingBodies.size(); ++i) {
    if (Rigidbody2D* rigidbody = m_Impl->pendingBodies[i].Get()) {
      rigidbody->ApplyState();
    }
  }
  m_Impl->pendingBodies.clear();
  for (std::size_t i = 0; i < m_Impl->pendingColliders.size(); ++i) {
    if (Collider2D* collider = m_Impl->pendingColliders[i].Get()) {
      collider->ApplyState();
    }
  }
  m_Impl->pendingColliders.clear();
}

void PhysicsWorld::SyncToTransforms() {
  // Disabled sleepers count too: they may be enabled asleep.
  bool sleepingDynamic = m_Impl->sleepingDisabled > 0;
  // Writing Transforms enables and disables nothing: the list stays as it is.
  const std::vector<b2Body*>& bodies = m_Impl->enabledBodies;
  for (std::size_t i = bodies.size(); i-- > 0;) {
    b2Body* body = bodies[i];
    const b2BodyType type = body->GetType();
    if (type == b2_staticBody) {
      continue;
    }
    if (!body->IsAwake()) {
      sleepingDynamic = sleepingDynamic || type == b2_dynamicBody;
      continue;
    }
    // A kinematic body moves on its own only with a velocity; one moved by
    // the game already sits where its Transform is.
    if (type == b2_kinematicBody && body->GetLinearVelocity().LengthSquared() == 0.0f &&
        body->GetAngularVelocity() == 0.0f) {
      continue;
    }
    PhysicsBodyLink* link = LinkOf(body);
    if (link->transform == nullptr || !link->writeBack) {
      continue;
    }
    Transform& transform = *link->transform;
    const b2Vec2 p = body->GetPosition();
    transform.SetPosition({p.x, p.y});
    const float angle = body->GetAngle() * RAD_TO_DEG;
    if (angle != link->angle) {
      const GameObject* parent = transform.GetGameObject().GetParent();
      const float parentAngle = parent != nullptr ? parent->GetTransform().GetRotation() : 0.0f;
      transform.SetLocalRotation(angle - parentAngle);
    }
    // Read back what the Transform made of it, so rounding through the
    // parent chain does not look like a move by the game next step.
    link->position = transform.GetPosition();
    link->angle = transform.GetRotation();
  }
  m_Impl->sleepingDynamic = sleepingDynamic;
}

void PhysicsWorld::Dispatch(Scene& scene) {
  // Index loop over a buffer nothing appends to outside b2World::Step.
  for (std::size_t i = 0; i < m_Impl->contacts.size(); ++i) {
    const ContactRecord record = m_Impl->contacts[i];
    // Each side: the collider's own object, then the rigid body's object when
    // that is another one (a sensor on a child reports to the body's owner).
    if (!DispatchTo(scene, record.colliderA, record.colliderB, record.trigger)) {
      continue;
    }
    if (!(record.bodyA == record.colliderA) && !DispatchTo(scene, record.bodyA, record.colliderB, record.trigger)) {
      continue;
    }
    if (!DispatchTo(scene, record.colliderB, record.colliderA, record.trigger)) {
      continue;
    }
    if (!(record.bodyB == record.colliderB)) {
      DispatchTo(scene, record.bodyB, record.colliderA, record.trigger);
    }
  }
  m_Impl->contacts.clear();
}

void PhysicsWorld::ParkIdleBodies() {
  // Index loop: parking only destroys bodies, it queues nothing.
  for (std::size_t i = 0; i < m_Impl->toPark.size(); ++i) {
    if (Rigidbody2D* rigidbody = m_Impl->toPark[i].Get()) {
      rigidbody->m_Link.parkQueued = false;
      rigidbody->Park();
    }
  }
  m_Impl->toPark.clear();
}

void PhysicsWorld::ParkBody(b2Body* body) {
  DestroyBody(body);
  ++m_Impl->parked;
}

void PhysicsWorld::ForgetParked() {
  assert(m_Impl->parked > 0 && "a parked body is counted");
  --m_Impl->parked;
}

b2Body* PhysicsWorld::CreateBody(RigidbodyType2D type, PhysicsBodyLink& link, bool again) {
  assert(!IsLocked() && "bodies are made outside the Box2D step");
  b2BodyDef def;
  switch (type) {
    case RigidbodyType2D::Dynamic:
      def.type = b2_dynamicBody;
      break;
    case RigidbodyType2D::Kinematic:
      def.type = b2_kinematicBody;
      break;
    case RigidbodyType2D::Static:
      def.type = b2_staticBody;
      break;
  }
  link.position = link.transform->GetPosition();
  link.angle = link.transform->GetRotation();
  if (again) {
    ForgetParked();  // its place kept
  } else {
    link.order = m_Impl->bodiesMade++;
  }
  link.listed = false;
  link.sleepingOff = false;
  def.position.Set(link.position.x, link.position.y);
  def.angle = link.angle * DEG_TO_RAD;
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(&link);
  b2Body* body = m_Impl->world.CreateBody(&def);
  // Room for every body in the list of enabled ones, made here rather than
  // when one is enabled in a step.
  std::vector<b2Body*>& enabled = m_Impl->enabledBodies;
  const auto bodies = static_cast<std::size_t>(m_Impl->world.GetBodyCount());
  if (enabled.capacity() < bodies) {
    enabled.reserve(std::max<std::size_t>(2 * bodies, 64));
  }
  Track(*body);
  return body;
}

void PhysicsWorld::Track(b2Body& body) {
  PhysicsBodyLink* link = LinkOf(&body);
  if (link == nullptr) {
    return;  // on its way out
  }
  const bool enabled = body.IsEnabled();
  if (enabled != link->listed) {
    std::vector<b2Body*>& list = m_Impl->enabledBodies;
    const auto at = PlaceIn(list, link->order);
    if (enabled) {
      list.insert(at, &body);
    } else {
      assert(at != list.end() && *at == &body && "a listed body is in the list");
      list.erase(at);
    }
    link->listed = enabled;
  }
  const bool sleepingOff = !enabled && body.GetType() == b2_dynamicBody && !body.IsAwake();
  if (sleepingOff != link->sleepingOff) {
    m_Impl->sleepingDisabled = sleepingOff ? m_Impl->sleepingDisabled + 1 : m_Impl->sleepingDisabled - 1;
    link->sleepingOff = sleepingOff;
  }
  // A rigid body's kinematic or static body left off is parked at the next
  // step, once its colliders have left it too (they call this again then).
  if (!enabled && body.GetType() != b2_dynamicBody && link->rigidbody != nullptr && !link->parkQueued &&
      body.GetFixtureList() == nullptr) {
    m_Impl->toPark.emplace_back(link->rigidbody);
    link->parkQueued = true;
  }
}

void PhysicsWorld::Untrack(b2Body& body) {
  PhysicsBodyLink* link = LinkOf(&body);
  if (link == nullptr) {
    return;
  }
  if (link->listed) {
    std::vector<b2Body*>& list = m_Impl->enabledBodies;
    const auto at = PlaceIn(list, link->order);
    assert(at != list.end() && *at == &body && "a listed body is in the list");
    list.erase(at);
    link->listed = false;
  }
  if (link->sleepingOff) {
    --m_Impl->sleepingDisabled;
    link->sleepingOff = false;
  }
}

void PhysicsWorld::DestroyBody(b2Body* body) {
  if (body == nullptr) {
    return;
  }
  Untrack(*body);
  // Whatever happens to it from now on, it belongs to nobody.
  body->GetUserData().pointer = 0;
  for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
    f->GetUserData().pointer = 0;
  }
  if (IsLocked()) {
    m_Impl->pendingDestroy.push_back(body);
    return;
  }
  m_Impl->world.DestroyBody(body);
}

void PhysicsWorld::QueueRefresh(Rigidbody2D& component) {
  m_Impl->pendingBodies.emplace_back(&component);
}

void PhysicsWorld::QueueRefresh(Collider2D& component) {
  m_Impl->pendingColliders.emplace_back(&component);
}

}  // namespace kolva
