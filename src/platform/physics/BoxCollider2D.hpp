#pragma once

#include "platform/physics/Collider2D.hpp"

namespace kolva {

class ComponentRegistry;

/// An axis-aligned box (in the object's frame) of `size` world units around
/// the offset.
class BoxCollider2D final : public Collider2D {
 public:
  KOLVA_COMPONENT(BoxCollider2D, Collider2D)

  /// Registers "BoxCollider2D" for templates: "size" [w, h] (both above 0)
  /// and the collider fields (ReadColliderFields); every field optional.
  static void Register(ComponentRegistry& registry);

  /// Full width and height before scaling (default 1×1). Values below a
  /// hundredth of a unit are raised to it.
  Vec2 GetSize() const { return m_Size; }
  void SetSize(Vec2 size);

 protected:
  b2Fixture* CreateShape(b2Body& body, const b2FixtureDef& def, Vec2 center, float angle, Vec2 scale) override;

 private:
  Vec2 m_Size{1.0f, 1.0f};
};

}  // namespace kolva
