#pragma once

namespace kolva {

class GameObject;

/// Brings the layout of a UI subtree up to date at once, instead of after
/// the step: safe areas first, then vertical layout groups from the top down
/// (a parent places a child before the child places its own children).
class LayoutRebuilder final {
 public:
  /// Rebuilds `root` and every active object below it.
  static void ForceRebuildLayoutImmediate(GameObject& root);
};

}  // namespace kolva
