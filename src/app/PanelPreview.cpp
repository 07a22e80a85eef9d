#include "app/PanelPreview.hpp"

#include "core/Game.hpp"
#include "core/PrefabDatabase.hpp"
#include "daynight/SunMoonController.hpp"
#include "hud/UIGameplayPanel.hpp"
#include "platform/io/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Image.hpp"
#include "ui/UI.hpp"
#include "ui/UIOptionsCard.hpp"

namespace kolva {

const std::vector<std::string>& PreviewPanelNames() {
  static const std::vector<std::string> names{"Options", "Gameplay", "HoursLater"};
  return names;
}

bool ShowPreviewPanel(const std::string& name) {
  if (Game::Instance() == nullptr) {
    Log::Error("--show-panel {0}: the game has not started; nothing is shown", name);
    return false;
  }
  // The panel is looked at alone: the game flow is left (no state runs on,
  // the splash's black is taken away).
  Game::Instance()->States->TransitionTo(AState::INVALID);
  UI& ui = Game::UI();
  if (Image* black = ui.GetFullScreenFadeOutImage()) {
    black->GetGameObject().SetActive(false);
  }
  if (name == "Options") {
    auto* card = dynamic_cast<UIOptionsCard*>(ui.InstantiatePanel(EUIPanel::OptionsScreen, true));
    if (card == nullptr) {
      Log::Error("--show-panel Options: the panel table has no options card");
      return false;
    }
    card->Init();
    return true;
  }
  if (name == "Gameplay") {
    auto* hud = dynamic_cast<UIGameplayPanel*>(ui.InstantiatePanel(EUIPanel::GameplayScreen, true));
    if (hud == nullptr) {
      Log::Error("--show-panel Gameplay: the panel table has no HUD");
      return false;
    }
    // A run under way, so that every part of the HUD is on screen.
    hud->SetPoints(1250);
    hud->SetLevel(2, 3);
    hud->ShowPopup(10);
    hud->SetCooldownBarFill(0.6f);
    // And the day-night cycle of a 60 s level: the night tint after 45 s.
    if (GameObject* dayNight = Game::Prefabs().TryGetInstance(EPrefab::DayNightObjects)) {
      if (auto* cycle = dayNight->GetComponent<SunMoonController>()) {
        cycle->StartSequence(60.0f);
      }
    }
    return true;
  }
  if (name == "HoursLater") {
    ui.SetHoursLaterVisible(true);
    return true;
  }
  Log::Error("--show-panel {0}: no such panel to show", name);
  return false;
}

}  // namespace kolva
