/*
 * Counts a button's clicks in a label and advances a fill bar. Register binds the two references
 * from template data, Awake hooks the button's handler, and each click then runs OnClicked.
 */
#include "app/ShowcasePanel.hpp"

#include <string>

#include "platform/io/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/ui/ButtonHandlers.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace kolva {

void ShowcasePanel::Register(ComponentRegistry& registry) {
  registry.Register<ShowcasePanel>("ShowcasePanel", [](ShowcasePanel& panel, ComponentData& data) {
    data.GetComponentRef("m_ClicksLabel", panel.m_ClicksLabel, Presence::Optional);
    data.GetComponentRef("m_Fill", panel.m_Fill, Presence::Optional);
  });
}

void ShowcasePanel::Awake() {
  auto* handlers = GetGameObject().GetComponent<ButtonHandlers>();
  if (handlers == nullptr) {
    Log::Error("ShowcasePanel on '{0}': the object has no ButtonHandlers; its button does nothing",
               GetGameObject().GetName());
    return;
  }
  // The handler captures a Handle, not `this`, and checks it at each click, so a click that finds
  // the panel gone does nothing.
  handlers->Add(CLICK_HANDLER, [self = Handle<ShowcasePanel>(this)]() {
    if (ShowcasePanel* panel = self.Get()) {
      panel->OnClicked();
    }
  });
}

void ShowcasePanel::OnClicked() {
  ++m_Clicks;
  if (Text* label = m_ClicksLabel.Get()) {
    label->SetTextFormat("Clicks: {0}", m_Clicks);
  }
  // A sum of exactly 1.0 is kept, showing a full bar; past that the bar restarts at FILL_STEP, not
  // at zero.
  if (Image* fill = m_Fill.Get()) {
    const float next = fill->GetFillAmount() + FILL_STEP;
    fill->SetFillAmount(next > 1.0f ? FILL_STEP : next);
  }
}

}  // namespace kolva
