#pragma once

#include "platform/scene/Component.hpp"
#include "platform/ui/UiRect.hpp"

namespace kolva {

class ComponentRegistry;

/// Keeps its object's RectTransform on the device's safe area: the whole
/// canvas less the UiSystem's safe-area margins (a phone's notch; on the
/// desktop nothing, or the `--safe-area` margins). Put it on a direct child
/// of the canvas; panels that must stay clear of the notch go below it.
/// Applied when enabled, after every step and by LayoutRebuilder.
class SafeArea final : public Component {
  KOLVA_COMPONENT(SafeArea, Component)

  /// Registers "SafeArea" for templates (no fields).
  static void Register(ComponentRegistry& registry);

  /// Lays the rectangle out on the safe area now.
  void Apply();
  /// The offsets (canvas units) of a safe area with pixel `margins` on a
  /// canvas of `scale` pixels per unit: min = (left, bottom), max = (−right, −top).
  static void OffsetsFor(const UiMargins& margins, float scale, Vec2& offsetMin, Vec2& offsetMax);

  void Awake() override { Apply(); }
  void OnEnable() override { Apply(); }
  void LateUpdate() override { Apply(); }
};

}  // namespace kolva
