/*
 * Walks the children once from the top down, rewriting each one's anchors, size and position while
 * a running offset tracks the next free place. Children that are inactive, destroyed or without a
 * RectTransform take no space.
 */
#include "platform/ui/VerticalLayoutGroup.hpp"

#include "platform/scene/GameObject.hpp"
#include "platform/ui/RectTransform.hpp"

namespace kolva {

void VerticalLayoutGroup::RebuildImmediate() {
  const RectTransform* own = GetGameObject().GetComponent<RectTransform>();
  if (own == nullptr) {
    return;
  }
  const UiRect area = own->GetRect();
  const float padX = m_Padding.left + m_Padding.right;
  float top = m_Padding.top;
  bool any = false;
  for (GameObject* child : GetGameObject().GetChildren()) {
    RectTransform* rt = child->GetComponent<RectTransform>();
    if (rt == nullptr || !child->IsActiveSelf() || child->IsDestroyed()) {
      continue;
    }
    // Measured before the anchors change, because the same size delta means another size under new
    // anchors.
    const UiRect current = rt->ComputeRect(area);
    const float h = current.height;
    const Vec2 pivot = rt->GetPivot();
    float x = 0.0f;
    if (m_ControlWidth) {
      rt->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
      rt->SetSizeDelta({-padX, h});
      // With padding 10 and 30 and pivot 0.5, x is 10 - 20 = -10; in a group 200 wide the child
      // spans 10 to 170.
      x = m_Padding.left - pivot.x * padX;
    } else {
      const float w = current.width;
      const float anchorX = m_Align == LayoutAlignX::Left ? 0.0f : (m_Align == LayoutAlignX::Center ? 0.5f : 1.0f);
      rt->SetAnchors({anchorX, 1.0f}, {anchorX, 1.0f});
      rt->SetSizeDelta({w, h});
      if (m_Align == LayoutAlignX::Left) {
        x = m_Padding.left + w * pivot.x;
      } else if (m_Align == LayoutAlignX::Center) {
        x = (m_Padding.left - m_Padding.right) * 0.5f - w * 0.5f + w * pivot.x;
      } else {
        x = -m_Padding.right - w + w * pivot.x;
      }
    }
    // y points up, so offsets from the top edge are negative: top 20, height 50 and pivot 0.5 give
    // -45.
    rt->SetAnchoredPosition({x, -top - h * (1.0f - pivot.y)});
    top += h + m_Spacing;
    any = true;
  }
  // Drops the spacing added after the last child.
  m_ContentHeight = (any ? top - m_Spacing : top) + m_Padding.bottom;
}

}  // namespace kolva
