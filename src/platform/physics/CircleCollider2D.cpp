/*
 * Supplies the circle shape to the Collider2D base, which decides when a fixture is built and on
 * which body. Template fields arrive through the same setters the game uses, so the same limits
 * hold for both.
 */
#include "platform/physics/CircleCollider2D.hpp"

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/data/DataNode.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"

namespace kolva {

namespace {
constexpr float MIN_RADIUS = 0.01f;
}

void CircleCollider2D::SetRadius(float radius) {
  m_Radius = std::max(radius, MIN_RADIUS);
  Rebuild();
}

b2Fixture* CircleCollider2D::CreateShape(b2Body& body, const b2FixtureDef& def, Vec2 center, float /*angle*/,
                                         Vec2 scale) {
  b2CircleShape shape;
  shape.m_radius = std::max(m_Radius * std::max(scale.x, scale.y), MIN_RADIUS);
  shape.m_p.Set(center.x, center.y);
  b2FixtureDef fixture = def;
  // CreateFixture clones the shape, so a local one is enough.
  fixture.shape = &shape;
  return body.CreateFixture(&fixture);
}

void CircleCollider2D::Register(ComponentRegistry& registry) {
  registry.Register<CircleCollider2D>("CircleCollider2D", [](CircleCollider2D& circle, ComponentData& data) {
    const DataNode& json = data.GetNode();
    circle.ReadColliderFields(json);
    float radius = 0.0f;
    if (json.GetFloatAbove("radius", 0.0f, radius, Presence::Optional)) {
      circle.SetRadius(radius);
    }
  });
}

}  // namespace kolva
