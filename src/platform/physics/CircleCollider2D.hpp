#pragma once

#include "platform/physics/Collider2D.hpp"

namespace kolva {

class ComponentRegistry;

/// A circle of `radius` world units around the offset; the radius is scaled by
/// the larger of the object's two world scales.
class CircleCollider2D final : public Collider2D {
 public:
  KOLVA_COMPONENT(CircleCollider2D, Collider2D)

  /// Registers "CircleCollider2D" for templates: "radius" (above 0) and the
  /// collider fields (ReadColliderFields); every field optional.
  static void Register(ComponentRegistry& registry);

  /// Radius before scaling (default 0.5). Values below a hundredth of a unit
  /// are raised to it.
  float GetRadius() const { return m_Radius; }
  void SetRadius(float radius);

 protected:
  b2Fixture* CreateShape(b2Body& body, const b2FixtureDef& def, Vec2 center, float angle, Vec2 scale) override;

 private:
  float m_Radius = 0.5f;
};

}  // namespace kolva
