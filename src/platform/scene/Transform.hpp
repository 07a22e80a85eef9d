#pragma once

#include "platform/math/Vec2.hpp"

namespace kolva {

class GameObject;

/// Position, z rotation and scale of a scene object relative to its parent.
/// Every GameObject has exactly one, owned by it; world values are computed
/// through the parent chain on each call (hierarchies here are shallow).
class Transform final {
 public:
  explicit Transform(GameObject& owner) : m_Owner(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Vec2 GetLocalPosition() const { return m_LocalPosition; }
  void SetLocalPosition(Vec2 position) { m_LocalPosition = position; }
  /// Degrees, counter-clockwise.
  float GetLocalRotation() const { return m_LocalRotation; }
  void SetLocalRotation(float degrees) { m_LocalRotation = degrees; }
  Vec2 GetLocalScale() const { return m_LocalScale; }
  void SetLocalScale(Vec2 scale) { m_LocalScale = scale; }

  /// Position in world units.
  Vec2 GetPosition() const;
  /// Moves the object so that its world position becomes `position`.
  void SetPosition(Vec2 position);
  /// World rotation in degrees (sum of the chain).
  float GetRotation() const;
  /// World scale (product of the chain).
  Vec2 GetLossyScale() const;

  /// Maps a point of this object's local space into world space.
  Vec2 TransformPoint(Vec2 local) const;
  /// Maps a world point into this object's local space.
  Vec2 InverseTransformPoint(Vec2 world) const;

  /// Shifts the local position by `delta` (world units of the parent space).
  void Translate(Vec2 delta) { m_LocalPosition += delta; }

  GameObject& GetGameObject() const { return *m_Owner; }

 private:
  GameObject* m_Owner;
  Vec2 m_LocalPosition;
  float m_LocalRotation = 0.0f;
  Vec2 m_LocalScale{1.0f, 1.0f};
};

}  // namespace kolva
