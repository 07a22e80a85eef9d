/*
 * Keeps a radius and turns it into a Box2D circle fixture when the base class attaches the
 * collider.
 */
#include "platform/physics/CircleCollider2D.hpp"

#include <box2d/box2d.h>

#include <algorithm>

namespace kolva {

namespace {
constexpr float MIN_RADIUS = 0.01f;
}

void CircleCollider2D::SetRadius(float radius) {
  m_Radius = std::max(radius, MIN_RADIUS);
  Rebuild();
}

// The angle is unused because a circle looks the same at any rotation; the turned offset is
// already in center.
b2Fixture* CircleCollider2D::CreateShape(b2Body& body, const b2FixtureDef& def, Vec2 center, float /*angle*/,
                                         Vec2 scale) {
  b2CircleShape shape;
  shape.m_radius = std::max(m_Radius * std::max(scale.x, scale.y), MIN_RADIUS);
  shape.m_p.Set(center.x, center.y);
  b2FixtureDef fixture = def;
  // A local shape is enough, as Box2D clones it into the fixture.
  fixture.shape = &shape;
  return body.CreateFixture(&fixture);
}

}  // namespace kolva
