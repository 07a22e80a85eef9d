/*
 * Moves a raven up and down by computing its height afresh from the clock at each call, so nothing
 * accumulates and the speed argument goes unused.
 */
#include "world/Raven.hpp"

#include "core/Game.hpp"
#include "platform/data/DataNode.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/math/MathF.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "world/World.hpp"

namespace kolva {

void Raven::Init(float xPos, float yPos, float speed, float ySpeed, float YMin, float YMax, int level) {
  offset = GetEngine().GetRandom().Range(0.0f, 100.0f);
  Manticore::Init(xPos, yPos, speed, ySpeed, YMin, YMax, level);
}

void Raven::CheckHeight(float /*speed*/) {
  const kolva::World* world = Game::Instance() != nullptr ? Game::World() : nullptr;
  // The shift is subtracted in double precision, before the narrowing to float.
  const auto t = static_cast<float>(GetEngine().GetClock().GetTime() - (world != nullptr ? world->RunClockShift : 0.0));
  // Maps the sine from [-1, 1] to [0, 1]: a sine of 0.5 gives k = 0.75, so limits 2 and 6 put the
  // raven at y = 5.
  const float k = MathF::Clamp01((MathF::Sin(t * m_YSpeed + offset) + 1.0f) * 0.5f);
  Transform& transform = GetTransform();
  transform.SetPosition({transform.GetPosition().x, m_YMin + (m_YMax - m_YMin) * k});
}

void Raven::Register(ComponentRegistry& registry) {
  registry.Register<Raven>("Raven", [](Raven& c, ComponentData& data) { c.ReadObstacleFields(data); });
}

}  // namespace kolva
