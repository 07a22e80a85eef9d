#pragma once

#include "platform/math/Color.hpp"
#include "platform/render/RenderTypes.hpp"
#include "platform/scene/Component.hpp"

namespace kolva {

class DataNode;
class Renderer;
class UiSystem;

/// Base of what a canvas draws on a UI object (Image, RawImage, Text): a
/// colour, a tint set by a button's look, and whether it catches pointer
/// presses. One graphic per object; the object also needs a RectTransform.
class Graphic : public Component {
  KOLVA_COMPONENT(Graphic, Component)

  /// The authored colour; alpha is the opacity (fades animate it).
  Color GetColor() const { return m_Color; }
  void SetColor(Color color) { m_Color = color; }
  /// Sets the alpha alone.
  void SetAlpha(float alpha) { m_Color.a = alpha; }

  /// A multiplier on the colour set by a Button for its hover/pressed look.
  Color GetStateTint() const { return m_StateTint; }
  void SetStateTint(Color tint) { m_StateTint = tint; }
  /// Colour × tint: what is drawn.
  Color GetDrawColor() const { return m_Color * m_StateTint; }

  /// Whether pointer presses on this graphic stop here (and go to a button on
  /// it or an ancestor) instead of passing to what lies below. Default true.
  bool IsRaycastTarget() const { return m_RaycastTarget; }
  void SetRaycastTarget(bool target) { m_RaycastTarget = target; }

  /// Draws into `screenRect` (pixels of the current target); `scale` is the
  /// canvas's pixels per unit. Called by the canvas while drawing.
  virtual void DrawGraphic(Renderer& renderer, UiSystem& ui, const RectF& screenRect, float scale);

  /// Reads the fields every graphic's template has, "color" and
  /// "raycastTarget" (both optional); for the Register of each kind.
  void ReadGraphicFields(const DataNode& json);

 private:
  Color m_Color = Color::White();
  Color m_StateTint = Color::White();
  bool m_RaycastTarget = true;
};

}  // namespace kolva
