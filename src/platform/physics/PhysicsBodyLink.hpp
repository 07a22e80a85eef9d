#pragma once

#include <cstdint>

#include "platform/math/Vec2.hpp"

namespace kolva {

class Rigidbody2D;
class Transform;

/// Ties a Box2D body to the Transform it follows. Owned by the component that
/// owns the body (a Rigidbody2D, or a collider with its own static body); the
/// body's user data points at it for as long as the body exists.
/// `position` and `angle` (degrees) are the world pose both sides last agreed
/// on: a Transform that no longer matches them was moved by the game.
struct PhysicsBodyLink final {
  Transform* transform = nullptr;
  Vec2 position;
  float angle = 0.0f;
  /// The component whose body this is, or nullptr for a collider's own body.
  Rigidbody2D* rigidbody = nullptr;
  /// Dynamic bodies write their pose back to the Transform after each step.
  bool writeBack = false;

  // The PhysicsWorld's own records of the body, set by it alone.
  /// When the body was made among the world's bodies (later ones higher).
  std::uint64_t order = 0;
  /// The body is in the world's list of enabled bodies.
  bool listed = false;
  /// The body is counted among the disabled dynamic bodies that sleep.
  bool sleepingOff = false;
  /// The body waits to be parked (taken out of Box2D) at the next step.
  bool parkQueued = false;
};

}  // namespace kolva
