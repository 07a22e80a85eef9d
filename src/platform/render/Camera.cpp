/*
 * Converts between world units and output pixels for an orthographic view and keeps an enabled
 * camera registered with the RenderSystem, if the engine has one.
 */
#include "platform/render/Camera.hpp"

#include "platform/data/DataNode.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"

namespace kolva {

float Camera::ViewHeight(int outputWidth, int outputHeight) {
  if (outputWidth <= 0) {
    return 0.0f;
  }
  return VIEW_WIDTH * static_cast<float>(outputHeight) / static_cast<float>(outputWidth);
}

Vec2 Camera::WorldToScreen(Vec2 world, Vec2 center, int outputWidth, int outputHeight) {
  const float ppu = PixelsPerUnit(outputWidth);
  // World y points up and screen y down, hence the subtraction. At 2170 by 1000, centred on the
  // origin, (1, 2) lands on (1185, 300).
  return {(world.x - center.x) * ppu + static_cast<float>(outputWidth) * 0.5f,
          static_cast<float>(outputHeight) * 0.5f - (world.y - center.y) * ppu};
}

Vec2 Camera::ScreenToWorld(Vec2 screen, Vec2 center, int outputWidth, int outputHeight) {
  const float ppu = PixelsPerUnit(outputWidth);
  // An output without width has no scale to divide by.
  if (ppu <= 0.0f) {
    return center;
  }
  return {(screen.x - static_cast<float>(outputWidth) * 0.5f) / ppu + center.x,
          (static_cast<float>(outputHeight) * 0.5f - screen.y) / ppu + center.y};
}

Bounds Camera::GetViewBounds(int outputWidth, int outputHeight) const {
  return {GetTransform().GetPosition(), {VIEW_WIDTH, ViewHeight(outputWidth, outputHeight)}};
}

void Camera::OnEnable() {
  if (auto* system = GetEngine().FindSystem<RenderSystem>()) {
    system->Register(*this);
  }
}

void Camera::OnDisable() {
  if (auto* system = GetEngine().FindSystem<RenderSystem>()) {
    system->Unregister(*this);
  }
}

void Camera::Register(ComponentRegistry& registry) {
  registry.Register<Camera>("Camera");
}

}  // namespace kolva
