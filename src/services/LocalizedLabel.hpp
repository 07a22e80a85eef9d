#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/scene/Component.hpp"
#include "platform/scene/Handle.hpp"

namespace kolva {

class ComponentRegistry;
class Localization;
class Text;

/// Sits beside a text element and keeps it showing the text of one key in
/// the current language. It follows language changes from its first
/// activation until it is destroyed (also while inactive), subscribed once.
/// The text element is m_Label (template field "m_Label", a reference), else
/// the Text on the same object; a setter given with SetLabel replaces both.
class LocalizedLabel final : public Component {
 public:
  KOLVA_COMPONENT(LocalizedLabel, Component)

  /// Registers "LocalizedLabel" for templates: "m_Key" (the dictionary key)
  /// and "m_Label" (a reference to its Text); both optional.
  static void Register(ComponentRegistry& registry);

  /// Sets the text of the label's text element.
  using TextSetter = std::function<void(const std::string& text)>;

  /// `key` may be empty (the label then keeps whatever text it has).
  explicit LocalizedLabel(std::string key = {});

  /// Sends the text to `setter` instead of a Text element.
  void SetLabel(TextSetter setter) { m_Setter = std::move(setter); }
  /// Shows the text in `label`.
  void SetLabel(Handle<Text> label) { m_Label = std::move(label); }
  /// The dictionary to follow; by default the game root's (Game::L10N()).
  /// Kept weakly: a dictionary that is gone is simply not followed any more.
  void SetLocalization(std::weak_ptr<Localization> localization) { m_Localization = std::move(localization); }

  /// Stores the key, then UpdateText.
  void SetKey(std::string key);
  /// Stores the key only (template data, read before the label is live).
  void InitKey(std::string key) { m_Key = std::move(key); }
  const std::string& GetKey() const { return m_Key; }
  /// Shows GetText(CurrentLanguage, key); nothing when the key is empty.
  void UpdateText();

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  /// The text element field, for the template reader.
  Handle<Text>& LabelField() { return m_Label; }

 private:
  std::shared_ptr<Localization> ResolveLocalization();

  Handle<Text> m_Label;
  TextSetter m_Setter;
  std::string m_Key;
  std::weak_ptr<Localization> m_Localization;
  /// The dictionary subscribed to (at most once).
  std::weak_ptr<Localization> m_Subscribed;
};

}  // namespace kolva
