#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/Handle.hpp"

namespace kolva {

class ComponentRegistry;
class LocalizedLabel;
class Text;

/// A value row of the options card: its name, the current value of one
/// setting between a previous-value and a next-value arrow. The slot holds
/// no value of its own: what it shows is the stored setting, and every
/// change is stored before it is applied.
///
/// The row's template names m_UILabel, m_LocalizedLabel and m_UIValue, and
/// carries a ButtonHandlers on which the slot puts "HandlePrevValue" and
/// "HandleNextValue" for its arrows. When the row itself is a Button (what
/// keys and the gamepad select), left and right on it step the value. Reaches the settings, the dictionary
/// and the sounds through Game; use it once the game root has started.
class UIOptionsSlot final : public Component {
 public:
  KOLVA_COMPONENT(UIOptionsSlot, Component)

  /// Called with every newly chosen value (already stored).
  using ValueChange = std::function<void(const std::string& value)>;

  static constexpr const char* PREV_HANDLER = "HandlePrevValue";
  static constexpr const char* NEXT_HANDLER = "HandleNextValue";

  /// Takes the setting `key`, the row's name key `label`, the values to step
  /// through (copied), whether stepping past an end continues at the other
  /// and the change handler; then shows the stored value.
  void Setup(const std::string& label, const std::string& key, const std::vector<std::string>& values, bool canOverlap,
             ValueChange onValueChange);

  /// Shows each value as the current language's text of a key (`keys[i]`
  /// for value i: "options_on" for "1"), following language changes,
  /// instead of the value itself. Call after Setup.
  void SetValueCaptions(std::vector<std::string> keys);
  /// Plays the click, then steps to the next value (or the first, when
  /// overlapping past the last). A shown value that is none of the values
  /// only clicks.
  void HandleNextValue();
  /// The same towards the previous value.
  void HandlePrevValue();
  /// Stores m_Values[i], calls the change handler with it, then shows it.
  void SetValue(int i);
  /// Shows the display form of the stored value; applies nothing (the owners
  /// of the settings applied them at start-up).
  void UpdateValue();

  const std::string& GetSettingsKey() const { return m_SettingsKey; }
  const std::vector<std::string>& GetValues() const { return m_Values; }
  /// The shown value, or "" without a value label.
  std::string GetShownValue() const;
  Text* GetLabel() const { return m_UILabel.Get(); }

  /// Adds the arrows' handlers to the row's ButtonHandlers, and the row's
  /// left and right moves.
  void Awake() override;

  /// Leaves the dictionary's language changes.
  void OnDestroy() override;
  /// Registers "UIOptionsSlot" (fields "m_UILabel", "m_LocalizedLabel", "m_UIValue").
  static void Register(ComponentRegistry& registry);

 private:
  /// Position of the shown value among m_Values, or -1.
  int ShownIndex() const;

  std::string m_SettingsKey;
  Handle<Text> m_UILabel;
  Handle<LocalizedLabel> m_LocalizedLabel;
  Handle<Text> m_UIValue;
  /// The text value i is shown as.
  std::string Caption(std::size_t i) const;

  std::vector<std::string> m_Values;
  std::vector<std::string> m_Captions;  // keys, one per value; empty: the values are shown
  bool m_FollowsLanguage = false;
  bool m_CanOverlap = false;
  ValueChange m_OnValueChange;
};

}  // namespace kolva
