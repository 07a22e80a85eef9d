/*
 * Hangs the developer templates under the game's main canvas, the overlay first and the panel
 * after it.
 */
#include "devtools/DeveloperTools.hpp"

#include "core/Game.hpp"
#include "platform/io/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"
#include "platform/ui/Canvas.hpp"
#include "ui/UI.hpp"

namespace kolva {

GameObject* DeveloperTools::Install(Scene& scene, const TemplateLibrary& templates, FPSDebug::TextLoader loadText) {
  Canvas* canvas = Game::Instance() != nullptr ? Game::UI().GetMainCanvas() : nullptr;
  if (canvas == nullptr) {
    Log::Error("[DEVTOOLS] The game has no main canvas: no FPS overlay, no developer panel");
    return nullptr;
  }
  GameObject& parent = canvas->GetGameObject();
  // The overlay is optional here: when its template gives nothing, the panel is still tried, and
  // the returned pointer tells of the panel alone. The loader is moved, so it serves this one
  // overlay.
  if (GameObject* overlay = templates.Instantiate(OVERLAY_TEMPLATE, scene, &parent)) {
    if (auto* fps = overlay->GetComponent<FPSDebug>()) {
      fps->SetTextLoader(std::move(loadText));
    }
  }
  GameObject* panel = templates.Instantiate(PANEL_TEMPLATE, scene, &parent);
  if (panel != nullptr) {
    Log::Info("[DEVTOOLS] Developer panel ready: F1 or the pad's Back shows it");
  }
  return panel;
}

}  // namespace kolva
