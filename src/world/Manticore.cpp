/*
 * Gives the manticore its vertical flight: Init places it and hands the spawn values to
 * TakeMotion, and the inherited MoveEnemy then calls CheckHeight after each move along x.
 */
#include "world/Manticore.hpp"

#include "core/Game.hpp"
#include "platform/data/DataNode.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "services/audio/AudioManager.hpp"

namespace kolva {

void Manticore::Init(float xPos, float yPos, float speed, float ySpeed, float YMin, float YMax, int /*level*/) {
  GetTransform().SetPosition({xPos, yPos});
  TakeMotion(speed, ySpeed, YMin, YMax, yPos);
  Game::Audio().PlaySound(Sound);
}

void Manticore::CheckHeight(float speed) {
  Transform& transform = GetTransform();
  const Vec2 p = transform.GetPosition();
  const float y = p.y + m_YSpeed * speed;
  transform.SetPosition({p.x, y});
  // With bounds of -2 and 2 it turns at y -3 and y 4. The test follows the move, so y can pass a
  // turning point by part of a step.
  if (y <= m_YMin * 1.5f || y >= m_YMax * 2.0f) {
    m_YSpeed = -m_YSpeed;
  }
}

void Manticore::Register(ComponentRegistry& registry) {
  registry.Register<Manticore>("Manticore", [](Manticore& c, ComponentData& data) { c.ReadObstacleFields(data); });
}

}  // namespace kolva
