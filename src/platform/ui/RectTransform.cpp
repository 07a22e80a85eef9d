/*
 * Computes UI rectangles on demand from anchors, pivot, position and size delta. GetRect asks
 * GetParentRect, which asks the parent's GetRect, up to the object with the canvas, whose
 * rectangle ends the recursion. No result is stored, so a change to an ancestor shows at the next
 * call. The setters for offsets, width and height solve the same rule backwards for the stored
 * fields.
 */
#include "platform/ui/RectTransform.hpp"

#include "platform/data/DataNode.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/ui/Canvas.hpp"

namespace kolva {

// In a 200 × 100 parent at the origin, with anchors and pivot at (0.5, 0.5), position (10, 0) and
// delta (50, 20), the pivot lands at (110, 50) and the rectangle starts at (85, 40).
UiRect RectTransform::Compute(const UiRect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition,
                              Vec2 sizeDelta) {
  const Vec2 boxMin{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
  const Vec2 boxMax{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
  const Vec2 size = boxMax - boxMin + sizeDelta;
  const Vec2 pivotAt = boxMin + (boxMax - boxMin).Scaled(pivot) + anchoredPosition;
  const Vec2 min = pivotAt - size.Scaled(pivot);
  return {min.x, min.y, size.x, size.y};
}

void RectTransform::StretchToParent() {
  m_AnchorMin = {0.0f, 0.0f};
  m_AnchorMax = {1.0f, 1.0f};
  m_AnchoredPosition = {};
  m_SizeDelta = {};
}

void RectTransform::SetOffsets(Vec2 offsetMin, Vec2 offsetMax) {
  m_SizeDelta = offsetMax - offsetMin;
  // Adding the pivot's share of the delta cancels what Compute takes off: on stretched anchors
  // with pivot 0.5, x offsets 10 and -30 give delta -40 and position -10, so in a parent 200 wide
  // the rectangle runs from 10 to 170.
  m_AnchoredPosition = offsetMin + m_SizeDelta.Scaled(m_Pivot);
}

void RectTransform::SetWidth(float width) {
  const UiRect parent = GetParentRect();
  // Solved against the parent's width at this moment; with anchors apart, a later change of the
  // parent changes this width too.
  m_SizeDelta.x = width - (m_AnchorMax.x - m_AnchorMin.x) * parent.width;
}

void RectTransform::SetHeight(float height) {
  const UiRect parent = GetParentRect();
  m_SizeDelta.y = height - (m_AnchorMax.y - m_AnchorMin.y) * parent.height;
}

UiRect RectTransform::ComputeRect(const UiRect& parent) const {
  return Compute(parent, m_AnchorMin, m_AnchorMax, m_Pivot, m_AnchoredPosition, m_SizeDelta);
}

UiRect RectTransform::GetParentRect() const {
  const GameObject& self = GetGameObject();
  if (self.GetComponent<Canvas>() != nullptr) {
    return {};  // the canvas object's own rect is the canvas; its parent does not matter
  }
  const GameObject* parent = self.GetParent();
  if (parent == nullptr) {
    return {};
  }
  // A parent's RectTransform is asked before its canvas; where it has both, GetRect returns the
  // canvas rectangle anyway.
  if (const RectTransform* rt = parent->GetComponent<RectTransform>()) {
    return rt->GetRect();
  }
  if (const Canvas* canvas = parent->GetComponent<Canvas>()) {
    return canvas->GetCanvasRect();
  }
  return {};
}

UiRect RectTransform::GetRect() const {
  if (const Canvas* canvas = GetGameObject().GetComponent<Canvas>()) {
    return canvas->GetCanvasRect();
  }
  return ComputeRect(GetParentRect());
}

Canvas* RectTransform::FindCanvas() const {
  return GetGameObject().GetComponentInParent<Canvas>();
}

void RectTransform::Register(ComponentRegistry& registry) {
  registry.Register<RectTransform>("RectTransform", [](RectTransform& rt, ComponentData& data) {
    const DataNode& json = data.GetNode();
    bool stretch = false;
    // Read first, so that anchors, position or size delta given beside "stretch" override what it
    // sets.
    if (json.GetBool("stretch", stretch, Presence::Optional) && stretch) {
      rt.StretchToParent();
    }
    Vec2 v;
    if (json.GetVec2("anchorMin", v, Presence::Optional)) {
      rt.SetAnchorMin(v);
    }
    if (json.GetVec2("anchorMax", v, Presence::Optional)) {
      rt.SetAnchorMax(v);
    }
    if (json.GetVec2("pivot", v, Presence::Optional)) {
      rt.SetPivot(v);
    }
    if (json.GetVec2("anchoredPosition", v, Presence::Optional)) {
      rt.SetAnchoredPosition(v);
    }
    if (json.GetVec2("sizeDelta", v, Presence::Optional)) {
      rt.SetSizeDelta(v);
    }
  });
}

}  // namespace kolva
