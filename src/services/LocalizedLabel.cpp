/*
 * Keeps a text element in step with the dictionary's current language. Awake finds the element,
 * OnEnable shows the text and subscribes UpdateText to the language event, and OnDestroy ends that
 * subscription.
 */
#include "services/LocalizedLabel.hpp"

#include <string>

#include "core/Game.hpp"
#include "platform/data/DataNode.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/ui/Text.hpp"
#include "services/Localization.hpp"

namespace kolva {

LocalizedLabel::LocalizedLabel(std::string key) : m_Key(std::move(key)) {}

// A dictionary set on the label goes first; if there is none, or it is gone, the game root's is
// used. The shared pointer keeps the result alive while the caller uses it.
std::shared_ptr<Localization> LocalizedLabel::ResolveLocalization() {
  if (auto own = m_Localization.lock()) {
    return own;
  }
  return Game::Instance() != nullptr ? Game::L10NShared() : nullptr;
}

void LocalizedLabel::SetKey(std::string key) {
  m_Key = std::move(key);
  UpdateText();
}

void LocalizedLabel::UpdateText() {
  if (m_Key.empty()) {
    return;
  }
  std::shared_ptr<Localization> localization = ResolveLocalization();
  if (localization == nullptr) {
    return;
  }
  // The setter wins even when a Text element is known.
  if (m_Setter) {
    m_Setter(localization->GetText(localization->CurrentLanguage(), m_Key));
  } else if (Text* label = m_Label.Get()) {
    label->SetText(localization->GetText(localization->CurrentLanguage(), m_Key));
  }
}

void LocalizedLabel::Awake() {
  // A reference from the template or SetLabel is kept.
  if (!m_Label) {
    m_Label = Handle<Text>(GetGameObject().GetComponent<Text>());
  }
}

void LocalizedLabel::OnEnable() {
  UpdateText();
  std::shared_ptr<Localization> localization = ResolveLocalization();
  if (localization == nullptr) {
    return;
  }
  // Re-enabling refreshes the text but must not subscribe twice. If another dictionary is resolved
  // now, the subscription moves to it.
  if (m_Subscribed.lock() == localization) {
    return;  // subscribed once already
  }
  if (auto old = m_Subscribed.lock()) {
    old->OnLangaugeChanged.Unsubscribe<&LocalizedLabel::UpdateText>(this);
  }
  localization->OnLangaugeChanged.Subscribe<&LocalizedLabel::UpdateText>(this);
  m_Subscribed = localization;
}

// Without this the event would still call the destroyed label.
void LocalizedLabel::OnDestroy() {
  if (auto subscribed = m_Subscribed.lock()) {
    subscribed->OnLangaugeChanged.Unsubscribe<&LocalizedLabel::UpdateText>(this);
  }
  m_Subscribed.reset();
}

void LocalizedLabel::Register(ComponentRegistry& registry) {
  registry.Register<LocalizedLabel>("LocalizedLabel", [](LocalizedLabel& label, ComponentData& data) {
    std::string key;
    if (data.GetNode().GetString("m_Key", key, Presence::Optional)) {
      // InitKey rather than SetKey, which would update the text at once.
      label.InitKey(key);
    }
    data.GetComponentRef("m_Label", label.LabelField(), Presence::Optional);
  });
}

}  // namespace kolva
