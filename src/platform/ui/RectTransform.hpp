#pragma once

#include "platform/math/Vec2.hpp"
#include "platform/scene/Component.hpp"
#include "platform/ui/UiRect.hpp"

namespace kolva {

class Canvas;
class ComponentRegistry;

/// The rectangle of a UI object, laid out inside its parent's rectangle.
/// Every object of a canvas carries one (the object's plain Transform is not
/// used by the UI). The canvas object's own RectTransform always covers the
/// canvas.
///
/// The layout (all vectors in canvas units, y up):
/// - the anchors (fractions of the parent's rectangle, 0..1) give an anchor
///   box inside the parent; equal min and max anchors make it a point;
/// - size = anchor box size + size delta;
/// - the pivot (a fraction of the own rectangle) sits at the point of the
///   anchor box at fraction `pivot`, moved by the anchored position.
/// So with stretched anchors (0,0)-(1,1) and size delta (0,0) the rectangle
/// covers its parent, and size delta (-w, 0) makes it w narrower, keeping the
/// pivot's side in place.
class RectTransform final : public Component {
  KOLVA_COMPONENT(RectTransform, Component)

  /// Registers "RectTransform" for templates: "anchorMin", "anchorMax",
  /// "pivot", "anchoredPosition", "sizeDelta" (each [x, y]), "stretch" (true:
  /// anchors over the whole parent); every field optional.
  static void Register(ComponentRegistry& registry);

  Vec2 GetAnchorMin() const { return m_AnchorMin; }
  Vec2 GetAnchorMax() const { return m_AnchorMax; }
  void SetAnchorMin(Vec2 anchor) { m_AnchorMin = anchor; }
  void SetAnchorMax(Vec2 anchor) { m_AnchorMax = anchor; }
  void SetAnchors(Vec2 min, Vec2 max) {
    m_AnchorMin = min;
    m_AnchorMax = max;
  }
  /// Anchors (0,0)-(1,1), size delta and anchored position zero: covers the parent.
  void StretchToParent();

  Vec2 GetPivot() const { return m_Pivot; }
  /// Moves the pivot; the anchored position is kept, so the rectangle shifts.
  void SetPivot(Vec2 pivot) { m_Pivot = pivot; }
  Vec2 GetAnchoredPosition() const { return m_AnchoredPosition; }
  void SetAnchoredPosition(Vec2 position) { m_AnchoredPosition = position; }
  Vec2 GetSizeDelta() const { return m_SizeDelta; }
  void SetSizeDelta(Vec2 sizeDelta) { m_SizeDelta = sizeDelta; }

  /// Places the rectangle by the distances of its corners from the anchor
  /// box's corners (min: bottom-left, max: top-right), keeping anchors and pivot.
  void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);
  /// Sets the size along one axis, keeping anchors, pivot and anchored position.
  void SetWidth(float width);
  void SetHeight(float height);

  /// The rectangle now, in canvas space, computed through the parent chain
  /// (cheap: UI trees are shallow). Without a parent RectTransform or canvas
  /// the parent is an empty rectangle at the origin.
  UiRect GetRect() const;
  /// The rectangle inside a given parent rectangle.
  UiRect ComputeRect(const UiRect& parent) const;
  /// Width and height of GetRect().
  float GetCurrentWidth() const { return GetRect().width; }
  float GetCurrentHeight() const { return GetRect().height; }
  /// The rectangle of the parent: its RectTransform's, the canvas's for the
  /// canvas object, or an empty one.
  UiRect GetParentRect() const;

  /// The canvas this object draws on (on this object or an ancestor), or nullptr.
  Canvas* FindCanvas() const;

  /// The pure layout rule above.
  static UiRect Compute(const UiRect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition,
                        Vec2 sizeDelta);

 private:
  Vec2 m_AnchorMin{0.5f, 0.5f};
  Vec2 m_AnchorMax{0.5f, 0.5f};
  Vec2 m_Pivot{0.5f, 0.5f};
  Vec2 m_AnchoredPosition;
  Vec2 m_SizeDelta{100.0f, 100.0f};
};

}  // namespace kolva
