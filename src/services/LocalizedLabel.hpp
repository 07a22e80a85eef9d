#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/Event.hpp"
#include "platform/scene/Component.hpp"

namespace kolva {

class Localization;

/// Sits beside a text element and keeps it showing the text of one key in
/// the current language. It follows language changes from its first
/// activation until it is destroyed (also while inactive), subscribed once.
class LocalizedLabel final : public Component {
public:
  KOLVA_COMPONENT(LocalizedLabel, Component)

  /// Sets the text of the label's text element.
  using TextSetter = std::function<void(const std::string& text)>;

  /// `key` may be empty (the label then keeps whatever text it has).
  explicit LocalizedLabel(std::string key = {});

  /// Where the text goes (the UI's text element wires itself here).
  void SetLabel(TextSetter label) { m_Label = std::move(label); }
  /// The dictionary to follow; by default the game root's (Game::L10N()).
  /// Kept weakly: a dictionary that is gone is simply not followed any more.
  void SetLocalization(std::weak_ptr<Localization> localization) { m_Localization = std::move(localization); }

  /// Stores the key, then UpdateText.
  void SetKey(std::string key);
  const std::string& GetKey() const { return m_Key; }
  /// Shows GetText(CurrentLanguage, key); nothing when the key is empty.
  void UpdateText();

  void OnEnable() override;
  void OnDestroy() override;

private:
  std::shared_ptr<Localization> ResolveLocalization();

  TextSetter m_Label;
  std::string m_Key;
  std::weak_ptr<Localization> m_Localization;
  /// The dictionary subscribed to (at most once).
  std::weak_ptr<Localization> m_Subscribed;
};

}  // namespace kolva
