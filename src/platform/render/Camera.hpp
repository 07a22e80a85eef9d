#pragma once

#include "platform/math/Vec2.hpp"
#include "platform/render/Bounds.hpp"
#include "platform/scene/Component.hpp"

namespace kolva {

class ComponentRegistry;

/// The orthographic view of the world: centred on its object's world
/// position, VIEW_WIDTH world units across (x right, y up), as high as the
/// output's aspect ratio makes it. The last enabled camera is the main one
/// (RenderSystem::GetMainCamera).
class Camera final : public Component {
  KOLVA_COMPONENT(Camera, Component)

  /// Registers "Camera" for templates (no fields).
  static void Register(ComponentRegistry& registry);

 public:
  /// World units shown across the output.
  static constexpr float VIEW_WIDTH = 21.7f;

  /// World units shown from top to bottom on an output of that size.
  static float ViewHeight(int outputWidth, int outputHeight);
  /// Output pixels per world unit.
  static float PixelsPerUnit(int outputWidth) { return static_cast<float>(outputWidth) / VIEW_WIDTH; }
  /// A world point in output pixels (origin top-left, y down) for a view
  /// centred on `center`.
  static Vec2 WorldToScreen(Vec2 world, Vec2 center, int outputWidth, int outputHeight);
  /// An output pixel position in world units.
  static Vec2 ScreenToWorld(Vec2 screen, Vec2 center, int outputWidth, int outputHeight);

  /// The world area this camera shows on an output of that size.
  Bounds GetViewBounds(int outputWidth, int outputHeight) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace kolva
