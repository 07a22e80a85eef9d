/*
 * Fills physics components from template data. RegisterPhysicsComponents ties each type name to a
 * reader, and the reader passes every field it could read to the matching setter. A field that is
 * absent or out of range reaches no setter, so the component keeps the value it had. The box and
 * circle readers share ReadCollider for the common fields. A range error is reported on the child
 * node concerned, and reading goes on with the remaining fields.
 */
#include "platform/physics/PhysicsComponents.hpp"

#include <string>
#include <string_view>

#include "platform/data/DataNode.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"

namespace kolva {

namespace {

/// Optional number field that must be above `min` (or at least it, with
/// `inclusive`); a smaller one is reported and not stored.
bool ReadAtLeast(const DataNode& json, std::string_view key, float min, bool inclusive, const char* what, float& out) {
  float value = 0.0f;
  if (!json.GetFloat(key, value, Presence::Optional)) {
    return false;
  }
  // With min 0, a mass of 0 is refused (not inclusive) while a density of 0 is accepted
  // (inclusive).
  if (inclusive ? value < min : value <= min) {
    json.Child(key).Error(std::string("expected ") + what);
    return false;
  }
  out = value;
  return true;
}

void ReadRigidbody(Rigidbody2D& body, ComponentData& data) {
  const DataNode& json = data.GetNode();
  int type = 0;
  // The number stored for the choice is cast straight to RigidbodyType2D, so the order of these
  // names has to agree with the enum's values.
  if (json.GetChoice("bodyType", {"Dynamic", "Kinematic", "Static"}, type, Presence::Optional)) {
    body.SetBodyType(static_cast<RigidbodyType2D>(type));
  }
  float scale = 0.0f;
  if (json.GetFloat("gravityScale", scale, Presence::Optional)) {
    body.SetGravityScale(scale);
  }
  float mass = 0.0f;
  if (ReadAtLeast(json, "mass", 0.0f, false, "a number above 0", mass)) {
    body.SetMass(mass);
  }
  // Shared by two fields: each setter runs only when its own read succeeded, so a value left over
  // from the first field is not applied to the second.
  bool flag = false;
  if (json.GetBool("sleepingAllowed", flag, Presence::Optional)) {
    body.SetSleepingAllowed(flag);
  }
  if (json.GetBool("fixedRotation", flag, Presence::Optional)) {
    body.SetFixedRotation(flag);
  }
  Vec2 velocity;
  if (json.GetVec2("velocity", velocity, Presence::Optional)) {
    body.SetVelocity(velocity);
  }
}

void ReadCollider(Collider2D& collider, const DataNode& json) {
  Vec2 offset;
  if (json.GetVec2("offset", offset, Presence::Optional)) {
    collider.SetOffset(offset);
  }
  bool flag = false;
  if (json.GetBool("isTrigger", flag, Presence::Optional)) {
    collider.SetTrigger(flag);
  }
  if (json.GetBool("reportsToBody", flag, Presence::Optional)) {
    collider.SetReportsToBody(flag);
  }
  float value = 0.0f;
  if (ReadAtLeast(json, "density", 0.0f, true, "a number of 0 or more", value)) {
    collider.SetDensity(value);
  }
  if (ReadAtLeast(json, "friction", 0.0f, true, "a number of 0 or more", value)) {
    collider.SetFriction(value);
  }
}

void ReadBox(BoxCollider2D& box, ComponentData& data) {
  const DataNode& json = data.GetNode();
  ReadCollider(box, json);
  Vec2 size;
  if (json.GetVec2("size", size, Presence::Optional)) {
    // Both sides must be above 0, so [2, 0] is reported and the old size stays. A tiny side such
    // as 0.001 passes here and is raised to 0.01 by SetSize.
    if (size.x > 0.0f && size.y > 0.0f) {
      box.SetSize(size);
    } else {
      json.Child("size").Error("expected a width and a height above 0");
    }
  }
}

void ReadCircle(CircleCollider2D& circle, ComponentData& data) {
  const DataNode& json = data.GetNode();
  ReadCollider(circle, json);
  float radius = 0.0f;
  // A radius of 0 is an error, whereas 0.005 passes and SetRadius raises it to 0.01.
  if (ReadAtLeast(json, "radius", 0.0f, false, "a number above 0", radius)) {
    circle.SetRadius(radius);
  }
}

}  // namespace

// Each string is the name a component type is registered under, so changing one breaks templates
// that use it.
void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Register<Rigidbody2D>("Rigidbody2D", ReadRigidbody);
  registry.Register<BoxCollider2D>("BoxCollider2D", ReadBox);
  registry.Register<CircleCollider2D>("CircleCollider2D", ReadCircle);
}

}  // namespace kolva
