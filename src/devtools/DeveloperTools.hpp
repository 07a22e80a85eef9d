#pragma once

#include "devtools/FPSDebug.hpp"

namespace kolva {

class GameObject;
class Scene;
class TemplateLibrary;

/// What a developer run adds to the game (`kolva --developer`, or every run
/// of a build configured with KOLVA_DEVELOPER_BUILD): the FPS overlay and the
/// hidden cheat panel, drawn above everything else. Without them no object
/// of either is in the scene.
class DeveloperTools final {
 public:
  /// The overlay's template (FPSDebug on its root).
  static constexpr const char* OVERLAY_TEMPLATE = "FPSDebug";
  /// The panel's template: CheatToggle on its root, the Cheat panel below.
  static constexpr const char* PANEL_TEMPLATE = "Cheat";

  /// Makes both as the last children of the UI's main canvas (the game root
  /// must be built). `loadText` is where the overlay finds "buildversion".
  /// Returns the panel's root, or nullptr (after an error line) when a
  /// template is missing or there is no canvas.
  static GameObject* Install(Scene& scene, const TemplateLibrary& templates, FPSDebug::TextLoader loadText);
};

}  // namespace kolva
