/*
 * Connects a scene object to the sprite it shows. Awake resolves the name from the data, and
 * enabling or disabling adds the component to or removes it from the RenderSystem, which does
 * nothing when the engine has no such system. GetBounds computes the box from the current
 * transform at each call.
 */
#include "platform/render/SpriteRenderer.hpp"

#include <cmath>

#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"

namespace kolva {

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
  // A mirrored object has a negative scale, but its box must still have a positive size.
  const float w = std::fabs(size.x * scale.x);
  const float h = std::fabs(size.y * scale.y);
  const float radians = transform.GetRotation() * 3.14159265358979f / 180.0f;
  const float c = std::fabs(std::cos(radians));
  const float s = std::fabs(std::sin(radians));
  // The upright box around a rotated one: 2×1 turned by 90 degrees has c = 0 and s = 1 and gives
  // 1×2.
  return {position, {w * c + h * s, w * s + h * c}};
}

void SpriteRenderer::Awake() {
  // A sprite set before Awake wins over the name.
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

}  // namespace kolva
