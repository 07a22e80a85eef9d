/*
 * Supplies the box shape to the Collider2D base, which decides when a fixture is built and on
 * which body. A new size is stored and then passed through Rebuild, so a box already in the world
 * is made again.
 */
#include "platform/physics/BoxCollider2D.hpp"

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/data/DataNode.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"

namespace kolva {

namespace {
constexpr float MIN_EXTENT = 0.01f;
}

void BoxCollider2D::SetSize(Vec2 size) {
  m_Size = {std::max(size.x, MIN_EXTENT), std::max(size.y, MIN_EXTENT)};
  Rebuild();
}

b2Fixture* BoxCollider2D::CreateShape(b2Body& body, const b2FixtureDef& def, Vec2 center, float angle, Vec2 scale) {
  // The floor is applied again after scaling, since a scale of 0 would leave a flat box. Box2D
  // takes half extents: size 1 at scale 3 gives 1.5.
  const float hx = std::max(m_Size.x * scale.x, MIN_EXTENT) * 0.5f;
  const float hy = std::max(m_Size.y * scale.y, MIN_EXTENT) * 0.5f;
  b2PolygonShape shape;
  shape.SetAsBox(hx, hy, b2Vec2(center.x, center.y), angle);
  b2FixtureDef fixture = def;
  fixture.shape = &shape;
  return body.CreateFixture(&fixture);
}

void BoxCollider2D::Register(ComponentRegistry& registry) {
  registry.Register<BoxCollider2D>("BoxCollider2D", [](BoxCollider2D& box, ComponentData& data) {
    const DataNode& json = data.GetNode();
    box.ReadColliderFields(json);
    Vec2 size;
    if (json.GetVec2("size", size, Presence::Optional)) {
      // A size that fails here is reported and the box keeps the one it had.
      if (size.x > 0.0f && size.y > 0.0f) {
        box.SetSize(size);
      } else {
        json.Child("size").Error("expected a width and a height above 0");
      }
    }
  });
}

}  // namespace kolva
