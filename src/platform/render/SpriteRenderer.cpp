/*
 * Connects an object to the render system without drawing anything itself. Template data fills the
 * plain fields and the sprite's name, waking turns that name into a pointer from the atlas, and
 * enabling or disabling adds the component to the render system or takes it out. The system is
 * looked up through the engine at each of these steps, so no pointer to it is kept here.
 */
#include "platform/render/SpriteRenderer.hpp"

#include <cmath>
#include <string>

#include "platform/data/DataNode.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"

namespace kolva {

// Get reports a missing name itself, so only the lack of a render system is logged here. A failed
// lookup also drops the sprite that was set before.
bool SpriteRenderer::SetSpriteByName(std::string_view name) {
  auto* system = GetEngine().FindSystem<RenderSystem>();
  if (system == nullptr) {
    Log::Error("Sprite '{0}' on '{1}': there is no render system", name, GetGameObject().GetName());
    m_Sprite = nullptr;
    return false;
  }
  m_Sprite = system->GetSprites().Get(name);
  return m_Sprite != nullptr;
}

Bounds SpriteRenderer::GetBounds() const {
  const Transform& transform = GetTransform();
  const Vec2 position = transform.GetPosition();
  if (m_Sprite == nullptr) {
    return {position, {0.0f, 0.0f}};
  }
  const Vec2 scale = transform.GetLossyScale();
  const Vec2 size = m_Sprite->GetWorldSize();
  const float w = std::fabs(size.x * scale.x);
  const float h = std::fabs(size.y * scale.y);
  const float radians = transform.GetRotation() * 3.14159265358979f / 180.0f;
  const float c = std::fabs(std::cos(radians));
  const float s = std::fabs(std::sin(radians));
  // The upright box around the turned rectangle: a 4 × 2 sprite at 90 degrees has c near 0 and s
  // near 1, which gives about 2 × 4.
  return {position, {w * c + h * s, w * s + h * c}};
}

void SpriteRenderer::Awake() {
  // A sprite already set by code wins over the name from the data.
  if (m_Sprite == nullptr && !m_SpriteName.empty()) {
    SetSpriteByName(m_SpriteName);
  }
}

void SpriteRenderer::OnEnable() {
  if (auto* system = GetEngine().FindSystem<RenderSystem>()) {
    system->Register(*this);
  }
}

void SpriteRenderer::OnDisable() {
  if (auto* system = GetEngine().FindSystem<RenderSystem>()) {
    system->Unregister(*this);
  }
}

void SpriteRenderer::Register(ComponentRegistry& registry) {
  registry.Register<SpriteRenderer>("SpriteRenderer", [](SpriteRenderer& sr, ComponentData& data) {
    const DataNode& json = data.GetNode();
    std::string sprite;
    if (data.GetAssetName("sprite", AssetKind::Sprite, sprite, Presence::Optional)) {
      sr.SetSpriteName(std::move(sprite));
    }
    Color color;
    if (json.GetColor("color", color, Presence::Optional)) {
      sr.SetColor(color);
    }
    // Shared by both flips: it is passed on only after a successful read, so a missing "flipY"
    // does not inherit the value of "flipX".
    bool flag = false;
    if (json.GetBool("flipX", flag, Presence::Optional)) {
      sr.SetFlipX(flag);
    }
    if (json.GetBool("flipY", flag, Presence::Optional)) {
      sr.SetFlipY(flag);
    }
    int value = 0;
    if (json.GetInt("sortingLayer", value, Presence::Optional)) {
      sr.SetSortingLayer(value);
    }
    if (json.GetInt("sortingOrder", value, Presence::Optional)) {
      sr.SetSortingOrder(value);
    }
  });
}

}  // namespace kolva
