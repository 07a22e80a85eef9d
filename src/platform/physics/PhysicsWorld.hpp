#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/engine/EngineSystem.hpp"
#include "platform/math/Vec2.hpp"

class b2Body;
class b2World;

namespace kolva {

class Collider2D;
class Rigidbody2D;
class Scene;
struct PhysicsBodyLink;

/// Body kinds of a Rigidbody2D (and of the hidden body of a lone collider).
enum class RigidbodyType2D : std::uint8_t {
  Dynamic,    ///< moved by gravity, impulses and contacts; written back to its Transform
  Kinematic,  ///< moved by the game through its Transform, or by a velocity; never pushed
  Static,     ///< does not move on its own; may still be moved by the game
};

/// The 2D physics of the scene on Box2D. An EngineSystem added in
/// StepPhase::Physics and owned by the Engine; components find it with
/// Engine::FindSystem<PhysicsWorld>() and register their bodies themselves.
///
/// Each step with a scaled delta above 0 (none while the time scale is 0):
///  1. colliders re-parented in or out of a rigid body's subtree move to the
///     body they now belong to; bodies whose Transform the game moved are put
///     there in Box2D (and woken);
///  2. Box2D steps; contact beginnings are collected into a preallocated buffer;
///  3. world changes that arrived while Box2D was locked are applied;
///  4. awake dynamic bodies, and kinematic ones given a velocity, write their
///     pose back to their Transforms;
///  5. the collected contacts are dispatched to every active component of both
///     objects: OnTriggerEnter(other) when either collider is a trigger, else
///     OnCollisionEnter(other). `other` is the object of the other collider.
///     The object owning the rigid body hears contacts of colliders on its
///     children too, unless the collider says otherwise (SetReportsToBody). A pair is dispatched once per step and
///     kind; an object destroyed or deactivated by an earlier callback hears nothing more.
/// Callbacks run outside Box2D's step, so they may move, create, disable and
/// destroy bodies directly.
///
/// The world keeps its own list of the enabled bodies, in the order they
/// were first made: steps 1 and 4 walk it, so a disabled body (a pooled
/// object's, waiting inactive) costs them nothing; the collider walk of
/// step 1 runs only in a step after the scene's hierarchy or components
/// changed. Before step 1, kinematic and static bodies switched off since
/// the last step are parked (taken out of Box2D, see Rigidbody2D), so that
/// Box2D's own walks over its bodies do not meet them either.
class PhysicsWorld final : public EngineSystem {
 public:
  static constexpr Vec2 DEFAULT_GRAVITY{0.0f, -9.81f};
  /// Contacts a step can collect before the buffer has to grow.
  static constexpr std::size_t CONTACT_CAPACITY = 256;

  explicit PhysicsWorld(Vec2 gravity = DEFAULT_GRAVITY);
  /// Bodies still registered are freed with the world; components are torn
  /// down before it (the Engine destroys the scene first).
  ~PhysicsWorld() override;

  /// Global gravity in world units/s².
  Vec2 GetGravity() const;
  void SetGravity(Vec2 gravity);

  /// Steps with the clock's scaled delta and dispatches contacts to `engine`'s scene.
  void OnStep(Engine& engine) override;
  /// One physics step of `deltaTime` seconds (nothing when it is 0 or less),
  /// dispatching contacts to `scene`. OnStep calls it; tools may too.
  void Step(Scene& scene, float deltaTime);

  /// True while Box2D is inside its step (contact collection); world changes
  /// requested then are queued and applied right after it.
  bool IsLocked() const;
  /// Steps simulated so far (skipped steps do not count).
  std::uint64_t GetSimulatedStepCount() const { return m_SimulatedSteps; }
  /// Bodies in the world, enabled or not (parked ones too: see Rigidbody2D).
  std::size_t GetBodyCount() const;
  /// The bodies Box2D walks each step: GetBodyCount without the parked ones.
  std::size_t GetSteppedBodyCount() const;

 private:
  friend class Collider2D;
  friend class Rigidbody2D;

  /// Creates a body at `link`'s Transform pose and ties it to `link`. Not
  /// allowed while locked. `again`: the body parked by `link`'s owner, made
  /// anew at its old place in the world's order.
  b2Body* CreateBody(RigidbodyType2D type, PhysicsBodyLink& link, bool again = false);
  /// Destroys `body` now, or after the step while locked. The caller forgets it.
  void DestroyBody(b2Body* body);
  /// Brings the world's records of `body` (whether it is among the enabled
  /// bodies, whether it is a disabled dynamic body asleep) in line with
  /// Box2D's state of it. The owner calls it after every change it makes to
  /// the body's enabled flag, type or sleep.
  void Track(b2Body& body);
  /// Takes `body` out of the records, before it is destroyed.
  void Untrack(b2Body& body);
  /// Destroys a parked rigid body's body, counting it as a body still.
  void ParkBody(b2Body* body);
  /// A parked body's owner is gone.
  void ForgetParked();
  /// Asks the rigid bodies that switched off a kinematic or static body
  /// since the last step to park it (see Rigidbody2D).
  void ParkIdleBodies();
  /// Asks `component` to bring its Box2D state in line after the step.
  void QueueRefresh(Rigidbody2D& component);
  void QueueRefresh(Collider2D& component);

  /// While some dynamic body sleeps: wakes `body` when it is kinematic and the
  /// sleeping dynamic bodies its fixtures overlap, so that a body moved or
  /// switched on over a sleeper is noticed (Box2D skips pairs with no awake,
  /// non-static side). Not while locked.
  void WakeSleepersTouching(b2Body& body);
  /// Moves the fixtures of colliders whose object was re-parented in or out
  /// of a rigid body's subtree onto the body they now belong to.
  void ReattachReparented(const Scene& scene);
  void SyncFromTransforms();
  void ApplyQueued();
  void SyncToTransforms();
  void Dispatch(Scene& scene);

  struct Impl;
  std::unique_ptr<Impl> m_Impl;
  std::uint64_t m_SimulatedSteps = 0;
};

}  // namespace kolva
