/*
 * Turns the safe-area margins from pixels into canvas units and fits the object's rectangle to
 * them. Apply reads margins and scale afresh at each call, so repeated calls follow changes.
 * Without a UiSystem the margins are default ones, and without a canvas the scale is 1.
 */
#include "platform/ui/SafeArea.hpp"

#include "platform/data/DataNode.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiSystem.hpp"

namespace kolva {

void SafeArea::OffsetsFor(const UiMargins& margins, float scale, Vec2& offsetMin, Vec2& offsetMax) {
  // A scale of zero or less would divide by zero or flip the offsets.
  const float s = scale > 0.0f ? scale : 1.0f;
  // At scale 2, a left margin of 60 pixels becomes 30 units.
  offsetMin = {margins.left / s, margins.bottom / s};
  offsetMax = {-margins.right / s, -margins.top / s};
}

void SafeArea::Apply() {
  RectTransform* rt = GetGameObject().GetComponent<RectTransform>();
  if (rt == nullptr) {
    return;
  }
  const UiSystem* ui = GetEngine().FindSystem<UiSystem>();
  const Canvas* canvas = rt->FindCanvas();
  const UiMargins margins = ui != nullptr ? ui->GetSafeAreaMargins() : UiMargins{};
  const float scale = canvas != nullptr ? canvas->GetScaleFactor() : 1.0f;
  Vec2 offsetMin;
  Vec2 offsetMax;
  OffsetsFor(margins, scale, offsetMin, offsetMax);
  // Offsets count from the anchor box, so it must span the whole parent.
  rt->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  rt->SetOffsets(offsetMin, offsetMax);
}

void SafeArea::Register(ComponentRegistry& registry) {
  registry.Register<SafeArea>("SafeArea");
}

}  // namespace kolva
