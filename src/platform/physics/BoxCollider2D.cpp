/*
 * Keeps a box's size and turns it into a Box2D polygon fixture when the base class attaches the
 * collider.
 */
#include "platform/physics/BoxCollider2D.hpp"

#include <box2d/box2d.h>

#include <algorithm>

namespace kolva {

namespace {
constexpr float MIN_EXTENT = 0.01f;
}

void BoxCollider2D::SetSize(Vec2 size) {
  m_Size = {std::max(size.x, MIN_EXTENT), std::max(size.y, MIN_EXTENT)};
  Rebuild();
}

b2Fixture* BoxCollider2D::CreateShape(b2Body& body, const b2FixtureDef& def, Vec2 center, float angle, Vec2 scale) {
  // The minimum applies again after scaling, since a scale of 0 would flatten the polygon.
  // SetAsBox takes half extents: size 2 at scale 1.5 gives 1.5.
  const float hx = std::max(m_Size.x * scale.x, MIN_EXTENT) * 0.5f;
  const float hy = std::max(m_Size.y * scale.y, MIN_EXTENT) * 0.5f;
  b2PolygonShape shape;
  shape.SetAsBox(hx, hy, b2Vec2(center.x, center.y), angle);
  b2FixtureDef fixture = def;
  fixture.shape = &shape;
  return body.CreateFixture(&fixture);
}

}  // namespace kolva
