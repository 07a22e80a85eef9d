/*
 * Stacks children by rewriting their anchors, size and anchored position against the group's own
 * rectangle. RebuildImmediate walks them once with a running distance from the top edge and leaves
 * the total in m_ContentHeight. The setters only store values, so a change shows at the next
 * rebuild.
 */
#include "platform/ui/VerticalLayoutGroup.hpp"

#include "platform/data/DataNode.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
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
    // A skipped child takes neither height nor spacing, so those below close up.
    if (rt == nullptr || !child->IsActiveSelf() || child->IsDestroyed()) {
      continue;
    }
    const UiRect current = rt->ComputeRect(area);
    const float h = current.height;
    const Vec2 pivot = rt->GetPivot();
    float x = 0.0f;
    if (m_ControlWidth) {
      rt->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
      rt->SetSizeDelta({-padX, h});
      // The pivot's share of the padding is taken off because the stretched width is short by
      // padX. With left 10, right 30 and pivot 0.5, x is 10 - 20 = -10.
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
    rt->SetAnchoredPosition({x, -top - h * (1.0f - pivot.y)});
    top += h + m_Spacing;
    any = true;
  }
  // Takes back the spacing after the last child. Two children of 40, spacing 5, padding 10 above
  // and below: top ends at 100, giving 95 + 10 = 105.
  m_ContentHeight = (any ? top - m_Spacing : top) + m_Padding.bottom;
}

void VerticalLayoutGroup::Register(ComponentRegistry& registry) {
  registry.Register<VerticalLayoutGroup>("VerticalLayoutGroup", [](VerticalLayoutGroup& group, ComponentData& data) {
    const DataNode& json = data.GetNode();
    float spacing = 0.0f;
    if (json.GetFloat("spacing", spacing, Presence::Optional)) {
      group.SetSpacing(spacing);
    }
    DataNode padding;
    if (json.GetArray("padding", padding, Presence::Optional)) {
      float p[4] = {};
      bool ok = padding.Size() == 4;
      for (std::size_t i = 0; ok && i < 4; ++i) {
        ok = padding.At(i).ReadFloat(p[i]);
      }
      // Applied whole or not at all: a wrong count or one unreadable entry leaves the padding
      // unchanged.
      if (ok) {
        group.SetPadding({p[0], p[1], p[2], p[3]});
      } else {
        padding.Error("expected four numbers [left, right, top, bottom]");
      }
    }
    bool control = true;
    if (json.GetBool("controlChildWidth", control, Presence::Optional)) {
      group.SetControlChildWidth(control);
    }
    int align = 0;
    if (json.GetChoice("childAlignment", {"Left", "Center", "Right"}, align, Presence::Optional)) {
      // The cast needs the names above in LayoutAlignX's order.
      group.SetChildAlignment(static_cast<LayoutAlignX>(align));
    }
  });
}

}  // namespace kolva
