/*
 * Converts 2D points between an object's local space and the world by recursing through its
 * parents on every call. Nothing is cached here, so a change to an ancestor shows in the next
 * read.
 */
#include "platform/scene/Transform.hpp"

#include <cmath>

#include "platform/math/MathF.hpp"
#include "platform/scene/GameObject.hpp"

namespace kolva {

namespace {
Vec2 Rotate(Vec2 v, float degrees) {
  if (degrees == 0.0f) {
    return v;
  }
  const float r = degrees * MathF::DEG_TO_RAD;
  const float c = MathF::Cos(r);
  const float s = MathF::Sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

// Scales, rotates, then translates: (1, 0) with scale 2, rotation 90 and position (5, 0) becomes
// about (5, 2) in the parent.
Vec2 Transform::TransformPoint(Vec2 local) const {
  const Vec2 inParent = Rotate(local.Scaled(m_LocalScale), m_LocalRotation) + m_LocalPosition;
  const GameObject* parent = m_Owner->GetParent();
  return parent != nullptr ? parent->GetTransform().TransformPoint(inParent) : inParent;
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const {
  const GameObject* parent = m_Owner->GetParent();
  const Vec2 inParent = parent != nullptr ? parent->GetTransform().InverseTransformPoint(world) : world;
  const Vec2 unrotated = Rotate(inParent - m_LocalPosition, -m_LocalRotation);
  // A zero scale flattens its axis and cannot be undone, so that coordinate becomes 0 instead of a
  // division by zero.
  return {m_LocalScale.x != 0.0f ? unrotated.x / m_LocalScale.x : 0.0f,
          m_LocalScale.y != 0.0f ? unrotated.y / m_LocalScale.y : 0.0f};
}

Vec2 Transform::GetPosition() const {
  const GameObject* parent = m_Owner->GetParent();
  return parent != nullptr ? parent->GetTransform().TransformPoint(m_LocalPosition) : m_LocalPosition;
}

void Transform::SetPosition(Vec2 position) {
  const GameObject* parent = m_Owner->GetParent();
  m_LocalPosition = parent != nullptr ? parent->GetTransform().InverseTransformPoint(position) : position;
}

// The sum is not wrapped: 270 under 180 gives 450.
float Transform::GetRotation() const {
  const GameObject* parent = m_Owner->GetParent();
  return m_LocalRotation + (parent != nullptr ? parent->GetTransform().GetRotation() : 0.0f);
}

// Multiplies per axis and ignores rotation: an unscaled child turned 90 degrees under scale (2, 1)
// still reports (2, 1).
Vec2 Transform::GetLossyScale() const {
  const GameObject* parent = m_Owner->GetParent();
  return parent != nullptr ? m_LocalScale.Scaled(parent->GetTransform().GetLossyScale()) : m_LocalScale;
}

}  // namespace kolva
