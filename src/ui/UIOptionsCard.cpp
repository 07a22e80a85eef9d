/*
 * Builds the options screen's rows from templates, binds the slots to setting keys and change
 * handlers, and holds the navigation keys while the card is enabled. Init needs the game's
 * managers running, because it asks them for the border count and the languages. A change goes
 * from a slot, which stores it, through the bound handler here to the audio, UI, localization or
 * tips code. The return button and the cancel key meet in HandleReturnClicked, which raises an
 * event and does not hide the card itself.
 */
#include "ui/UIOptionsCard.hpp"

#include <cctype>

#include "core/Game.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ButtonHandlers.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/LayoutRebuilder.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/VerticalLayoutGroup.hpp"
#include "services/Localization.hpp"
#include "services/SettingsManager.hpp"
#include "services/TipSettings.hpp"
#include "services/audio/AudioManager.hpp"
#include "ui/UI.hpp"
#include "ui/UIOptionsHeader.hpp"

namespace kolva {

namespace {

/// The integer of a value text the card offered itself (always digits).
int ToInt(const std::string& text) {
  int value = 0;
  SettingsManager::ParseInt(text, value);
  return value;
}

}  // namespace

// The three row fields are templates, instantiated later by MakeRow; the return button is an
// object that already exists and is only moved.
void UIOptionsCard::Register(ComponentRegistry& registry) {
  registry.Register<UIOptionsCard>("UIOptionsCard", [](UIOptionsCard& card, ComponentData& data) {
    data.GetTemplateRef("m_HeaderPrefab", card.m_HeaderPrefab);
    data.GetTemplateRef("m_SlotPrefab", card.m_SlotPrefab);
    data.GetTemplateRef("m_SpacerPrefab", card.m_SpacerPrefab);
    data.GetObjectRef("m_ReturnButton", card.m_ReturnButton);
  });
}

void UIOptionsCard::Awake() {
  auto* handlers = GetGameObject().GetComponent<ButtonHandlers>();
  if (handlers == nullptr) {
    Log::Error("UIOptionsCard on '{0}': the card has no ButtonHandlers; its return button does nothing",
               GetGameObject().GetName());
    return;
  }
  // The lambda holds a Handle rather than a bare pointer, so a click that arrives after the card
  // is gone finds nothing and does nothing.
  handlers->Add(RETURN_HANDLER, [self = Handle<UIOptionsCard>(this)]() {
    if (UIOptionsCard* card = self.Get()) {
      card->HandleReturnClicked();
    }
  });
}

// Looked up on every call instead of being kept, and may be nullptr; the callers in this file
// check for that, so the card also works without key navigation.
EventSystem* UIOptionsCard::Events() const {
  return UiSystem::FindEventSystem(GetEngine());
}

// Pairs with OnDisable: the scope pushed here is removed there, so neither may be changed alone.
void UIOptionsCard::OnEnable() {
  if (EventSystem* events = Events()) {
    events->PushNavigationScope(GetGameObject());
  }
  // While the card is being shown its rows are not yet shown themselves: the
  // first one is selected at the end of the step.
  m_SelectFirstRow = true;
}

void UIOptionsCard::LateUpdate() {
  if (!m_SelectFirstRow) {
    return;
  }
  // Cleared before the selection, which makes this one attempt per enabling; later frames leave
  // the player's own selection alone.
  m_SelectFirstRow = false;
  if (EventSystem* events = Events()) {
    events->SelectFirst(&GetGameObject());
  }
}

void UIOptionsCard::OnDisable() {
  EventSystem* events = Events();
  if (events == nullptr) {
    return;
  }
  events->RemoveNavigationScope(GetGameObject());
  // A hidden row must not stay selected for Enter to press.
  if (const Button* selected = events->GetSelected()) {
    // Walks from the selected button up through its parents, so the selection is cleared only when
    // it lies inside this card; a selection made elsewhere is kept.
    for (const GameObject* o = &selected->GetGameObject(); o != nullptr; o = o->GetParent()) {
      if (o == &GetGameObject()) {
        events->ClearSelection();
        break;
      }
    }
  }
}

void UIOptionsCard::Update() {
  EventSystem* events = Events();
  // The scope check keeps the card from reacting to a cancel press while another object is the
  // current navigation scope.
  if (events != nullptr && events->WasCancelPressed() && events->GetNavigationScope() == &GetGameObject()) {
    HandleReturnClicked();
  }
}

void UIOptionsCard::Init() {
  rootTransform = Handle<RectTransform>(GetGameObject().GetComponent<RectTransform>());
  // Forgets the handles only; row objects from an earlier call would remain children of the card,
  // which is why Init is to run once.
  m_Options.clear();
  // The header's object is named after its key in upper case; the header
  // turns it back for the lookup.
  std::string header = HEADER_VOLUME;
  for (char& c : header) {
    // The cast to unsigned char is required, as std::toupper is undefined for negative char
    // values. "options_volume" becomes "OPTIONS_VOLUME", and the row is named
    // "UIOptionsHeader[OPTIONS_VOLUME]".
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  const Handle<UIOptionsCard> self(this);
  // Turns a member function into a slot callback that reaches the card through its handle, so a
  // slot outliving the card calls nothing.
  auto bind = [self](void (UIOptionsCard::*handler)(const std::string&)) {
    return [self, handler](const std::string& value) {
      if (UIOptionsCard* card = self.Get()) {
        (card->*handler)(value);
      }
    };
  };
  m_Options.emplace_back(CreateHeader(header));
  // Volume slots do not wrap: a step down from the minimum must not jump to the loudest level.
  m_Options.emplace_back(CreateRangedSlot(SLOT_SOUND, AudioManager::SOUND_SETTING, AudioManager::MIN_VOLUME_LEVEL,
                                          AudioManager::MAX_VOLUME_LEVEL, false,
                                          bind(&UIOptionsCard::HandleSoundVolChanged)));
  m_Options.emplace_back(CreateRangedSlot(SLOT_MUSIC, AudioManager::MUSIC_SETTING, AudioManager::MIN_VOLUME_LEVEL,
                                          AudioManager::MAX_VOLUME_LEVEL, false,
                                          bind(&UIOptionsCard::HandleMusicVolChanged)));
  m_Options.emplace_back(CreateSpacer());
  // With a single border setting there is nothing to choose, so the row is left out and later rows
  // move up: the language row is m_Options[5] with the border row and m_Options[4] without it.
  const int borders = Game::UI().BorderSettingsCount();
  if (borders > 1) {
    m_Options.emplace_back(
        CreateRangedSlot(SLOT_BORDER, UI::BORDER_SETTING, 1, borders, true, bind(&UIOptionsCard::HandleBorderChanged)));
  }
  m_Options.emplace_back(CreateExplicitSlot(SLOT_LANGUAGE, SettingsManager::LANGUAGE, Game::L10N().AvailableLanguages(),
                                            true, bind(&UIOptionsCard::HandleLanguageChanged)));
  GameObject* motion = CreateExplicitSlot(SLOT_REDUCED_MOTION, UI::REDUCED_MOTION_SETTING, {"0", "1"}, true,
                                          bind(&UIOptionsCard::HandleReducedMotionChanged));
  // The slot already exists and shows its plain value at this point; captions are set afterwards
  // because Setup does not take them. They match the values by position: "0" is Off, "1" is On.
  if (auto* slot = motion != nullptr ? motion->GetComponent<UIOptionsSlot>() : nullptr) {
    slot->SetValueCaptions({VALUE_OFF, VALUE_ON});
  }
  m_Options.emplace_back(motion);
  // Read by the next daily run: nothing to apply at once.
  GameObject* shadow =
      CreateExplicitSlot(SLOT_SHADOW, SHADOW_SETTING, {"0", "1"}, true, [](const std::string& /*value*/) {});
  if (auto* slot = shadow != nullptr ? shadow->GetComponent<UIOptionsSlot>() : nullptr) {
    slot->SetValueCaptions({VALUE_OFF, VALUE_ON});
  }
  m_Options.emplace_back(shadow);
  GameObject* tips = CreateExplicitSlot(SLOT_TIPS, TipSettings::TIPS_SETTING, {"0", "1"}, true,
                                        bind(&UIOptionsCard::HandleTipsChanged));
  if (auto* slot = tips != nullptr ? tips->GetComponent<UIOptionsSlot>() : nullptr) {
    slot->SetValueCaptions({VALUE_OFF, VALUE_ON});
  }
  m_Options.emplace_back(tips);
  // New rows are appended as last children, behind the button that was there before them, so it
  // has to be moved to the end once all rows exist.
  if (GameObject* returnButton = m_ReturnButton.Get()) {
    returnButton->SetAsLastSibling();
  }
  // Laid out at once; the card is as tall as its rows.
  LayoutRebuilder::ForceRebuildLayoutImmediate(GetGameObject());
  if (auto* group = GetGameObject().GetComponent<VerticalLayoutGroup>(); group != nullptr && rootTransform) {
    // The content height is read after the first layout pass; changing the card's height then
    // calls for a second pass to place the rows within the new size.
    rootTransform->SetHeight(group->GetContentHeight());
    LayoutRebuilder::ForceRebuildLayoutImmediate(GetGameObject());
  }
  // If the card is already active, the first row is selected now and the pending request is
  // dropped. If it is inactive, OnEnable makes the request when the card is shown.
  if (EventSystem* events = Events(); events != nullptr && GetGameObject().IsActiveInHierarchy()) {
    events->SelectFirst(&GetGameObject());
    m_SelectFirstRow = false;
  }
}

// An unset template yields nullptr, which the Create methods pass on; Init then stores an empty
// handle and goes on with the remaining rows.
GameObject* UIOptionsCard::MakeRow(const TemplateRef& prefab) {
  if (!prefab) {
    return nullptr;
  }
  return prefab.Instantiate(GetScene(), &GetGameObject());
}

GameObject* UIOptionsCard::CreateHeader(const std::string& label) {
  GameObject* row = MakeRow(m_HeaderPrefab);
  if (row == nullptr) {
    return nullptr;
  }
  if (UIOptionsHeader* header = row->GetComponent<UIOptionsHeader>()) {
    header->Setup(label);
  }
  row->SetName("UIOptionsHeader[" + label + "]");
  return row;
}

GameObject* UIOptionsCard::CreateRangedSlot(const std::string& label, const std::string& settings, int minVal,
                                            int maxVal, bool canOverlap, UIOptionsSlot::ValueChange onValueChange) {
  if (maxVal < minVal) {
    Log::Error("Incorrect range for {0} setting", label);
    return nullptr;
  }
  std::vector<std::string> values;
  // Both ends are included, hence the extra one: 0 to 10 gives eleven texts, "0" to "10". Equal
  // bounds give a single value.
  values.reserve(static_cast<std::size_t>(maxVal - minVal) + 1);
  for (int v = minVal; v <= maxVal; ++v) {
    values.push_back(std::to_string(v));
  }
  return CreateExplicitSlot(label, settings, values, canOverlap, std::move(onValueChange));
}

GameObject* UIOptionsCard::CreateExplicitSlot(const std::string& label, const std::string& settings,
                                              const std::vector<std::string>& values, bool canOverlap,
                                              UIOptionsSlot::ValueChange onValueChange) {
  GameObject* row = MakeRow(m_SlotPrefab);
  if (row == nullptr) {
    return nullptr;
  }
  row->SetName("UIOptionSlot[" + label + "]");
  // A template without a UIOptionsSlot still yields a row, but one bound to no setting; Init
  // therefore looks for the component again before setting captions.
  if (UIOptionsSlot* slot = row->GetComponent<UIOptionsSlot>()) {
    slot->Setup(label, settings, values, canOverlap, std::move(onValueChange));
  }
  return row;
}

GameObject* UIOptionsCard::CreateSpacer() {
  return MakeRow(m_SpacerPrefab);
}

void UIOptionsCard::HandleSoundVolChanged(const std::string& newVal) {
  Game::Audio().ChangeSoundVolumeLevel(ToInt(newVal));
}

void UIOptionsCard::HandleMusicVolChanged(const std::string& newVal) {
  Game::Audio().ChangeMusicVolumeLevel(ToInt(newVal));
}

// The number counts from 1, as the slot's values do: with three settings the slot passes 1, 2 or
// 3.
void UIOptionsCard::HandleBorderChanged(const std::string& newVal) {
  Game::UI().SetupBorders(ToInt(newVal));
}

void UIOptionsCard::HandleLanguageChanged(const std::string& newVal) {
  // Every localized label, this card's rows too, follows the event at once.
  Game::L10N().SetLangauge(newVal);
}

void UIOptionsCard::HandleReducedMotionChanged(const std::string& newVal) {
  Game::UI().SetReducedMotion(newVal == "1");
}

void UIOptionsCard::HandleTipsChanged(const std::string& newVal) {
  // The sense is inverted: the row says whether tips are shown, while SetLearnt takes what has
  // been learnt. "1" therefore passes 0, and "0" passes ALL_LEARNT.
  TipSettings::SetLearnt(Game::Settings(), newVal == "1" ? 0 : TipSettings::ALL_LEARNT);
}

void UIOptionsCard::HandleReturnClicked() {
  // The sound is requested before the event, so it does not depend on what subscribers do to the
  // card.
  Game::Audio().PlaySound(ESound::UI_Click);
  OnReturnClicked.Raise();
}

}  // namespace kolva
