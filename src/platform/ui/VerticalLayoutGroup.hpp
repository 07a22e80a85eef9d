#pragma once

#include "platform/scene/Component.hpp"

namespace kolva {

class ComponentRegistry;

/// Inner margins of a layout group, in canvas units.
struct LayoutPadding final {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
};

/// Where a layout group puts children narrower than itself.
enum class LayoutAlignX : unsigned char { Left, Center, Right };

/// Stacks its active children from the top down in sibling order, each at
/// its own height, `spacing` apart, inside the padding. With
/// ControlChildWidth (default) children span the width inside the padding;
/// otherwise they keep their width and are aligned by ChildAlignment. The
/// children's anchors are set to the top edge.
///
/// Rebuilt after every step, and at once by RebuildImmediate (a row just
/// added must have its place in the same step).
class VerticalLayoutGroup final : public Component {
  KOLVA_COMPONENT(VerticalLayoutGroup, Component)

  /// Registers "VerticalLayoutGroup" for templates: "spacing", "padding"
  /// [left, right, top, bottom], "controlChildWidth", "childAlignment" ("Left",
  /// "Center", "Right"); every field optional.
  static void Register(ComponentRegistry& registry);

  float GetSpacing() const { return m_Spacing; }
  void SetSpacing(float spacing) { m_Spacing = spacing; }
  const LayoutPadding& GetPadding() const { return m_Padding; }
  void SetPadding(const LayoutPadding& padding) { m_Padding = padding; }
  bool GetControlChildWidth() const { return m_ControlWidth; }
  void SetControlChildWidth(bool control) { m_ControlWidth = control; }
  LayoutAlignX GetChildAlignment() const { return m_Align; }
  void SetChildAlignment(LayoutAlignX align) { m_Align = align; }

  /// Places the children now.
  void RebuildImmediate();
  /// Height of the stacked children with padding and spacing, as of the last rebuild.
  float GetContentHeight() const { return m_ContentHeight; }

  void LateUpdate() override { RebuildImmediate(); }

 private:
  float m_Spacing = 0.0f;
  LayoutPadding m_Padding;
  bool m_ControlWidth = true;
  LayoutAlignX m_Align = LayoutAlignX::Left;
  float m_ContentHeight = 0.0f;
};

}  // namespace kolva
