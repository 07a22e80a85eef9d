/*
 * Steps one stored setting through a list of values and shows the current one as text. Arrow
 * clicks and left or right moves lead to the same two handlers, which find the current position
 * from the label's text, pick a neighbour and pass it to SetValue. SetValue stores, applies and
 * shows, in that order. Setup must come before any step, since it supplies the key, values and
 * callback; captions are optional and tie the label to language changes.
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
  const Handle<UIOptionsSlot> self(this);
  // The handlers capture a Handle, so one that is called after the slot is destroyed does nothing.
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
      if (slot == nullptr || (direction != MoveDirection::Left && direction != MoveDirection::Right)) {
        // False reports the move as not handled; up and down thus stay free for moving between
        // rows.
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

void UIOptionsSlot::SetValueCaptions(std::vector<std::string> keys) {
  m_Captions = std::move(keys);
  // The flag keeps a second call from subscribing twice, and tells OnDestroy whether there is a
  // subscription to remove.
  if (!m_FollowsLanguage) {
    Game::L10N().OnLangaugeChanged.Subscribe<&UIOptionsSlot::UpdateValue>(this);
    m_FollowsLanguage = true;
  }
  UpdateValue();
}

void UIOptionsSlot::OnDestroy() {
  // The game root may already be gone when the row is destroyed, and the dictionary is reached
  // through it, hence the instance check.
  if (m_FollowsLanguage && Game::Instance() != nullptr) {
    Game::L10N().OnLangaugeChanged.Unsubscribe<&UIOptionsSlot::UpdateValue>(this);
  }
  m_FollowsLanguage = false;
}

// Uses the caption key at i if there is one, otherwise the display form of the value itself; an
// index beyond both lists gives an empty text.
std::string UIOptionsSlot::Caption(std::size_t i) const {
  if (i < m_Captions.size()) {
    return Game::L10N().GetText(m_Captions[i]);
  }
  return i < m_Values.size() ? Localization::FormatLanguageKey(m_Values[i]) : std::string();
}

void UIOptionsSlot::UpdateValue() {
  Text* value = m_UIValue.Get();
  if (value == nullptr) {
    return;
  }
  const std::string stored = Game::Settings().LoadSetting(m_SettingsKey);
  if (!m_Captions.empty()) {
    // Captions go by position, so the stored text is first looked up among the values: "1" in
    // {"0", "1"} is position 1 and shows the second caption. A stored value not in the list falls
    // through and is shown in its own display form.
    const auto it = std::find(m_Values.begin(), m_Values.end(), stored);
    if (it != m_Values.end()) {
      value->SetText(Caption(static_cast<std::size_t>(it - m_Values.begin())));
      return;
    }
  }
  value->SetText(Localization::FormatLanguageKey(stored));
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
  if (!m_Captions.empty()) {
    for (std::size_t i = 0; i < m_Values.size(); ++i) {
      // Compares displayed texts, so captions must differ in every language. If both read the
      // same, position 0 would match each time and the next arrow would keep choosing position 1.
      if (Caption(i) == shown) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }
  // The label holds the value after FormatLanguageKey, and the same function is applied again to
  // get back to the spelling in m_Values; the search relies on that round trip.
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
  // With three values, a step from position 2 goes to 0 when wrapping is on; otherwise nothing is
  // stored and the callback is not called.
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
    // An empty value list cannot get here, because ShownIndex returns -1 for it, so the last
    // position is at least 0.
    SetValue(static_cast<int>(m_Values.size()) - 1);
  }
}

void UIOptionsSlot::SetValue(int i) {
  if (i < 0 || i >= static_cast<int>(m_Values.size())) {
    return;
  }
  // Copied: the handler may rebuild the rows this slot belongs to.
  const std::string value = m_Values[static_cast<std::size_t>(i)];
  // Stored before the callback, so code that reads the setting while applying the change sees the
  // new value.
  Game::Settings().SaveSetting(m_SettingsKey, value);
  if (m_OnValueChange) {
    m_OnValueChange(value);
  }
  if (Text* shown = m_UIValue.Get()) {
    // The caption is fetched after the callback, so if that changed the language, the text comes
    // from the new one.
    shown->SetText(Caption(static_cast<std::size_t>(i)));
  }
}

}  // namespace kolva
