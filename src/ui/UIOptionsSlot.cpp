/*
 * Steps one setting through a list of texts and keeps the row's text in line with the store. Awake
 * ties the arrows and the row's sideways moves to the same two step methods; each finds its place
 * from the text on screen, not from a kept index, and hands a new index to SetValue. Until Setup
 * has run the list is empty and a step only clicks.
 */
#include "ui/UIOptionsSlot.hpp"

#include <algorithm>

#include "core/Game.hpp"
#include "platform/io/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ButtonHandlers.hpp"
#include "platform/ui/Text.hpp"
#include "services/Localization.hpp"
#include "services/LocalizedLabel.hpp"
#include "services/SettingsManager.hpp"
#include "services/audio/AudioManager.hpp"

namespace kolva {

void UIOptionsSlot::Register(ComponentRegistry& registry) {
  registry.Register<UIOptionsSlot>("UIOptionsSlot", [](UIOptionsSlot& slot, ComponentData& data) {
    data.GetComponentRef("m_UILabel", slot.m_UILabel);
    data.GetComponentRef("m_LocalizedLabel", slot.m_LocalizedLabel);
    data.GetComponentRef("m_UIValue", slot.m_UIValue);
  });
}

void UIOptionsSlot::Awake() {
  auto* handlers = GetGameObject().GetComponent<ButtonHandlers>();
  if (handlers == nullptr) {
    Log::Error("UIOptionsSlot on '{0}': the row has no ButtonHandlers; its arrows do nothing",
               GetGameObject().GetName());
    return;
  }
  // The callbacks hold a handle, not this, so one that fires after the slot is gone does nothing.
  const Handle<UIOptionsSlot> self(this);
  handlers->Add(PREV_HANDLER, [self]() {
    if (UIOptionsSlot* slot = self.Get()) {
      slot->HandlePrevValue();
    }
  });
  handlers->Add(NEXT_HANDLER, [self]() {
    if (UIOptionsSlot* slot = self.Get()) {
      slot->HandleNextValue();
    }
  });
  // Selected by keys, the row steps its value with left and right.
  if (auto* row = GetGameObject().GetComponent<Button>()) {
    row->SetMoveHandler([self](MoveDirection direction) {
      UIOptionsSlot* slot = self.Get();
      // Up and down are declined with false; a sideways move counts as taken even when the value
      // is at its end and stays put.
      if (slot == nullptr || (direction != MoveDirection::Left && direction != MoveDirection::Right)) {
        return false;
      }
      if (direction == MoveDirection::Left) {
        slot->HandlePrevValue();
      } else {
        slot->HandleNextValue();
      }
      return true;
    });
  }
}

void UIOptionsSlot::Setup(const std::string& label, const std::string& key, const std::vector<std::string>& values,
                          bool canOverlap, ValueChange onValueChange) {
  m_SettingsKey = key;
  if (LocalizedLabel* localized = m_LocalizedLabel.Get()) {
    localized->SetKey(label);
  }
  m_Values = values;
  m_CanOverlap = canOverlap;
  m_OnValueChange = std::move(onValueChange);
  UpdateValue();
}

void UIOptionsSlot::UpdateValue() {
  if (Text* value = m_UIValue.Get()) {
    value->SetText(Localization::FormatLanguageKey(Game::Settings().LoadSetting(m_SettingsKey)));
  }
}

std::string UIOptionsSlot::GetShownValue() const {
  const Text* value = m_UIValue.Get();
  return value != nullptr ? value->GetText() : std::string();
}

int UIOptionsSlot::ShownIndex() const {
  const std::string shown = GetShownValue();
  if (shown.empty()) {
    return -1;
  }
  // The screen holds the display form while m_Values holds the stored form, so a match relies on
  // FormatLanguageKey turning the one back into the other.
  const auto it = std::find(m_Values.begin(), m_Values.end(), Localization::FormatLanguageKey(shown));
  return it != m_Values.end() ? static_cast<int>(it - m_Values.begin()) : -1;
}

void UIOptionsSlot::HandleNextValue() {
  Game::Audio().PlaySound(ESound::UI_Click);
  const int i = ShownIndex();
  if (i < 0) {
    return;  // a stored value the slot does not offer: only the click
  }
  const int count = static_cast<int>(m_Values.size());
  // With the eleven values 0 to 10, index 9 moves to 10; at index 10 the test 11 < 11 fails, so
  // the slot stays or, when overlapping, goes to index 0.
  if (i + 1 < count) {
    SetValue(i + 1);
  } else if (m_CanOverlap) {
    SetValue(0);
  }
}

void UIOptionsSlot::HandlePrevValue() {
  Game::Audio().PlaySound(ESound::UI_Click);
  const int i = ShownIndex();
  if (i < 0) {
    return;
  }
  if (i - 1 >= 0) {
    SetValue(i - 1);
  } else if (m_CanOverlap) {
    SetValue(static_cast<int>(m_Values.size()) - 1);
  }
}

void UIOptionsSlot::SetValue(int i) {
  // An index out of range changes neither the store nor the text.
  if (i < 0 || i >= static_cast<int>(m_Values.size())) {
    return;
  }
  // Copied: the handler may rebuild the rows this slot belongs to.
  const std::string value = m_Values[static_cast<std::size_t>(i)];
  // Saved before the handler runs, so a handler that reads the setting back gets the new value.
  Game::Settings().SaveSetting(m_SettingsKey, value);
  if (m_OnValueChange) {
    m_OnValueChange(value);
  }
  if (Text* shown = m_UIValue.Get()) {
    shown->SetText(Localization::FormatLanguageKey(value));
  }
}

}  // namespace kolva
