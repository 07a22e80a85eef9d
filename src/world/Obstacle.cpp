/*
 * Gives obstacles their motion, sprite and score. ReadObstacleFields fills the fields from a
 * template, Awake resolves the sprite names into m_Sprites, and Init picks from that list at each
 * spawn, so an Init before Awake leaves the sprite alone. MoveEnemy then advances x and passes the
 * step to the virtual CheckHeight, until DisableObstacle ends the object's time in play.
 */
#include "world/Obstacle.hpp"

#include <string>

#include "core/Game.hpp"
#include "core/PrefabDatabase.hpp"
#include "platform/data/DataNode.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "services/audio/ESound.hpp"
#include "world/ARunner.hpp"

namespace kolva {

void Obstacle::Awake() {
  m_Sprites.clear();
  auto* render = GetEngine().FindSystem<RenderSystem>();
  if (render == nullptr) {
    return;
  }
  for (const std::string& name : sprites) {
    m_Sprites.push_back(render->GetSprites().Get(name));
  }
}

void Obstacle::TakeMotion(float speed, float ySpeed, float YMin, float YMax, float yPos) {
  SpeedMultiplier = speed;
  // Equals (YMin + YMax) / 2: bounds 1 and 3 give 3 + 2 * -0.5 = 2, so a start at 2.5 gets -ySpeed
  // and one at 2 gets +ySpeed.
  const float middle = YMax + (YMax - YMin) * -0.5f;
  m_YSpeed = middle < yPos ? -ySpeed : ySpeed;
  m_YMin = YMin;
  m_YMax = YMax;
}

void Obstacle::Init(float xPos, float yPos, float speed, float ySpeed, float YMin, float YMax, int level) {
  GetTransform().SetLocalPosition({xPos, yPos});
  TakeMotion(speed, ySpeed, YMin, YMax, yPos);
  if (m_Sprites.empty() || level < 0) {
    return;
  }
  auto index = static_cast<std::size_t>(level);
  if (index >= m_Sprites.size()) {
    // The flag lasts as long as the object, which is reused from a pool, so later spawns do not
    // repeat the message.
    if (!m_ReportedLevel) {
      Log::Error("[WORLD] '{0}' has {1} sprites, none for world index {2}; its last one is shown",
                 GetGameObject().GetName(), m_Sprites.size(), level);
      m_ReportedLevel = true;
    }
    index = m_Sprites.size() - 1;
  }
  if (SpriteRenderer* renderer = m_spriteRenderer.Get()) {
    renderer->SetSprite(m_Sprites[index]);
  }
}

void Obstacle::MoveEnemy(float speed) {
  Transform& transform = GetTransform();
  const Vec2 p = transform.GetPosition();
  // SpeedMultiplier scales x only; CheckHeight gets the plain scroll step.
  transform.SetPosition({p.x + SpeedMultiplier * speed, p.y});
  CheckHeight(speed);
}

void Obstacle::DisableObstacle() {
  if (ARunner* runner = Game::Runner(); runner != nullptr && !runner->IsDead()) {
    runner->CreditPoints(points);
  }
  // Deactivated, not destroyed, so the pool can hand the object out again.
  GetGameObject().SetActive(false);
}

void Obstacle::ReadObstacleFields(ComponentData& data) {
  const DataNode& json = data.GetNode();
  GetESound(json, "Sound", Sound);
  json.GetInt("points", points, Presence::Optional);
  json.GetFloat("SpeedMultiplier", SpeedMultiplier, Presence::Optional);
  json.GetBool("fallsIn", fallsIn, Presence::Optional);
  DataNode names;
  if (json.GetArray("sprites", names, Presence::Optional)) {
    sprites.assign(names.Size(), std::string());
    for (std::size_t i = 0; i < names.Size(); ++i) {
      data.ReadAssetName(names.At(i), AssetKind::Sprite, sprites[i]);
    }
  }
  data.GetComponentRef("m_spriteRenderer", m_spriteRenderer, sprites.empty() ? Presence::Optional : Presence::Required);
}

void Obstacle::Register(ComponentRegistry& registry) {
  registry.Register<Obstacle>("Obstacle", [](Obstacle& c, ComponentData& data) { c.ReadObstacleFields(data); });
}

}  // namespace kolva
