/*
 * Walks a UI subtree depth-first, settling each active object before its children, because their
 * rectangles are computed from their parent's.
 */
#include "platform/ui/LayoutRebuilder.hpp"

#include "platform/scene/GameObject.hpp"
#include "platform/ui/SafeArea.hpp"
#include "platform/ui/VerticalLayoutGroup.hpp"

namespace kolva {

void LayoutRebuilder::ForceRebuildLayoutImmediate(GameObject& root) {
  // An inactive object ends the walk here, so its whole subtree keeps its layout.
  if (!root.IsActiveSelf()) {
    return;
  }
  if (SafeArea* safe = root.GetComponent<SafeArea>()) {
    safe->Apply();
  }
  if (VerticalLayoutGroup* group = root.GetComponent<VerticalLayoutGroup>()) {
    group->RebuildImmediate();
  }
  for (GameObject* child : root.GetChildren()) {
    ForceRebuildLayoutImmediate(*child);
  }
}

}  // namespace kolva
