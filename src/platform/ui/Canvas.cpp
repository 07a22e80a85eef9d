/*
 * Lays out and draws a tree of UI objects, converting between canvas units with y up and screen
 * pixels with y down. The screen size and the reference resolution give one scale factor, on which
 * the canvas rectangle, both conversions and the drawing depend. Draw walks down from the root and
 * derives each object's rectangle from its parent's on the way, so no layout is stored here.
 */
#include "platform/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/data/DataNode.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/math/MathF.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiSystem.hpp"

namespace kolva {

// A size that is not positive on both axes is dropped and the old one stays, so the ratios taken
// from it keep a defined logarithm.
void Canvas::SetReferenceResolution(Vec2 resolution) {
  if (resolution.x > 0.0f && resolution.y > 0.0f) {
    m_ReferenceResolution = resolution;
  }
}

void Canvas::SetMatchWidthOrHeight(float match) {
  m_Match = std::clamp(match, 0.0f, 1.0f);
}

float Canvas::ComputeScaleFactor(Vec2 screen, Vec2 reference, float match) {
  // A zero-sized screen gets scale 1, which keeps the divisions by the scale in GetCanvasRect and
  // ScreenToCanvas finite.
  if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) {
    return 1.0f;
  }
  // Blending in log space keeps a canvas matched half-way equally wrong on
  // both axes: a screen twice as wide and half as high keeps scale 1.
  const float logWidth = MathF::Log2(screen.x / reference.x);
  const float logHeight = MathF::Log2(screen.y / reference.y);
  // For a 3840 × 1080 screen and a 1920 × 1080 reference the logarithms are 1 and 0: match 0 gives
  // scale 2, match 1 gives 1, and match 0.5 gives 2^0.5, about 1.41.
  return MathF::Exp2(logWidth + (logHeight - logWidth) * match);
}

Vec2 Canvas::GetScreenSize() const {
  if (const UiSystem* ui = GetEngine().FindSystem<UiSystem>()) {
    return ui->GetScreenSize();
  }
  return m_ReferenceResolution;
}

float Canvas::GetScaleFactor() const {
  if (m_ScaleMode == CanvasScaleMode::ConstantPixelSize) {
    return 1.0f;
  }
  return ComputeScaleFactor(GetScreenSize(), m_ReferenceResolution, m_Match);
}

UiRect Canvas::GetCanvasRect() const {
  const Vec2 screen = GetScreenSize();
  const float scale = GetScaleFactor();
  return {0.0f, 0.0f, screen.x / scale, screen.y / scale};
}

RectF Canvas::ToScreen(const UiRect& rect) const {
  const float scale = GetScaleFactor();
  const float screenHeight = GetScreenSize().y;
  // The rectangle's top edge, y + height, becomes the pixel y: at scale 2 on a screen 1080 high, y
  // 100 and height 50 give 1080 - 300 = 780.
  return {rect.x * scale, screenHeight - (rect.y + rect.height) * scale, rect.width * scale, rect.height * scale};
}

Vec2 Canvas::ScreenToCanvas(Vec2 pixel) const {
  const float scale = GetScaleFactor();
  return {pixel.x / scale, (GetScreenSize().y - pixel.y) / scale};
}

void Canvas::Draw(Renderer& renderer, UiSystem& ui) {
  if (!IsActiveAndEnabled()) {
    return;
  }
  DrawObject(renderer, ui, GetGameObject(), {}, GetScaleFactor(), GetScreenSize().y);
}

void Canvas::DrawObject(Renderer& renderer, UiSystem& ui, GameObject& object, const UiRect& parentRect, float scale,
                        float screenHeight) {
  if (!object.IsActiveSelf()) {
    return;
  }
  UiRect rect = parentRect;
  // The root must be recognised before the test for a nested Canvas, because it carries one itself
  // and would otherwise draw nothing. An object with neither component hands its parent's
  // rectangle on to its children.
  if (&object == &GetGameObject()) {
    rect = GetCanvasRect();
  } else if (object.GetComponent<Canvas>() != nullptr) {
    return;  // a canvas inside the tree draws itself, by its own sort order
  } else if (const RectTransform* rt = object.GetComponent<RectTransform>()) {
    rect = rt->ComputeRect(parentRect);
  }
  // A disabled graphic hides only itself: the children are still visited, and after it, so that
  // they are drawn on top.
  if (Graphic* graphic = object.GetComponent<Graphic>(); graphic != nullptr && graphic->IsEnabled()) {
    const RectF screenRect{rect.x * scale, screenHeight - (rect.y + rect.height) * scale, rect.width * scale,
                           rect.height * scale};
    graphic->DrawGraphic(renderer, ui, screenRect, scale);
  }
  for (GameObject* child : object.GetChildren()) {
    DrawObject(renderer, ui, *child, rect, scale, screenHeight);
  }
}

void Canvas::OnEnable() {
  if (UiSystem* ui = GetEngine().FindSystem<UiSystem>()) {
    ui->RegisterCanvas(*this);
  }
}

void Canvas::OnDisable() {
  if (UiSystem* ui = GetEngine().FindSystem<UiSystem>()) {
    ui->UnregisterCanvas(*this);
  }
}

void Canvas::Register(ComponentRegistry& registry) {
  registry.Register<Canvas>("Canvas", [](Canvas& canvas, ComponentData& data) {
    const DataNode& json = data.GetNode();
    Vec2 resolution;
    if (json.GetVec2("referenceResolution", resolution, Presence::Optional)) {
      if (resolution.x > 0.0f && resolution.y > 0.0f) {
        canvas.SetReferenceResolution(resolution);
      } else {
        json.Child("referenceResolution").Error("expected a width and a height above 0");
      }
    }
    int mode = 0;
    if (json.GetChoice("scaleMode", {"ConstantPixelSize", "ScaleWithScreenSize"}, mode, Presence::Optional)) {
      // The index of the choice is cast to the enum, so the list of names must keep the order of
      // CanvasScaleMode.
      canvas.SetScaleMode(static_cast<CanvasScaleMode>(mode));
    }
    float match = 0.0f;
    if (json.GetFloatInRange("matchWidthOrHeight", 0.0f, 1.0f, match, Presence::Optional)) {
      canvas.SetMatchWidthOrHeight(match);
    }
    int order = 0;
    if (json.GetInt("sortOrder", order, Presence::Optional)) {
      canvas.SetSortOrder(order);
    }
  });
}

}  // namespace kolva
