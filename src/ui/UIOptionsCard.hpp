#pragma once

#include <string>
#include <vector>

#include "core/Event.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/scene/templates/TemplateRef.hpp"
#include "ui/AUIPanel.hpp"
#include "ui/UIOptionsSlot.hpp"

namespace kolva {

class ComponentRegistry;
class GameObject;
class RectTransform;

/// The options screen of the title screen (panel OptionsScreen): rows built
/// in code from three templates — a header, a slot showing one setting's
/// value between two arrows, a spacer — and a return button below them.
/// Each slot reads and writes one setting and applies a change at once:
///
/// | row      | label key          | setting    | values            | ends |
/// |----------|--------------------|------------|-------------------|------|
/// | header   | "options_volume"   |            |                   |      |
/// | slot     | "options_sounds"   | "soundVol" | 0 to 10           | stop |
/// | slot     | "options_music"    | "musicVol" | 0 to 10           | stop |
/// | spacer   |                    |            |                   |      |
/// | slot (*) | "options_border"   | "border"   | 1 to the count    | wrap |
/// | slot     | "options_language" | "language" | the languages     | wrap |
/// | slot     | "options_reduced_motion" | "reducedMotion" | Off, On | wrap |
/// | slot     | "options_shadow"   | "shadow"   | Off, On           | wrap |
/// | slot     | "options_tips"     | "tips"     | Off, On           | wrap |
///
/// (*) only when the screen offers more than one border setting.
///
/// The template carries a ButtonHandlers (the card adds
/// "HandleReturnClicked" for its return button), a layout group that stacks
/// the rows, and the fields m_HeaderPrefab, m_SlotPrefab, m_SpacerPrefab
/// (template names) and m_ReturnButton (an object). Uses the game root's
/// managers: build it once the root has started.
///
/// Without a pointer: while shown, the card is the navigation scope and its
/// first row is selected; up and down move between the rows and the return
/// button, left and right step the selected row's value, Enter or the
/// gamepad's south button steps it too (or presses return), and Escape or the
/// gamepad's east button returns.
class UIOptionsCard final : public AUIPanel {
 public:
  KOLVA_COMPONENT(UIOptionsCard, AUIPanel)

  static constexpr const char* HEADER_VOLUME = "options_volume";
  static constexpr const char* SLOT_SOUND = "options_sounds";
  static constexpr const char* SLOT_MUSIC = "options_music";
  static constexpr const char* SLOT_BORDER = "options_border";
  static constexpr const char* SLOT_LANGUAGE = "options_language";
  /// Label key of the "Reduced motion" slot, and the keys its two values
  /// ("0", "1") are shown as.
  static constexpr const char* SLOT_REDUCED_MOTION = "options_reduced_motion";
  /// Label key of the first-run tips' row: On while a tip is still to come;
  /// turned On, every tip shows again, turned Off, none does.
  static constexpr const char* SLOT_TIPS = "options_tips";
  /// Label key of the row of today's run's shadow (the best daily run beside
  /// the steed), and its setting ("1" shows it).
  static constexpr const char* SLOT_SHADOW = "options_shadow";
  static constexpr const char* SHADOW_SETTING = "shadow";
  static constexpr const char* VALUE_OFF = "options_off";
  static constexpr const char* VALUE_ON = "options_on";
  static constexpr const char* RETURN_HANDLER = "HandleReturnClicked";

  /// Raised by the return button (after its click).
  Event OnReturnClicked;

  /// Builds the rows of the table in order, moves the return button below
  /// them and lays the card out at once (its height fits the rows). Called
  /// once, right after the card is made.
  void Init();

  /// Each makes one row as the last child of the card and returns its
  /// object (owned by the scene), or nullptr.
  GameObject* CreateHeader(const std::string& label);
  /// A slot over the decimal texts minVal..maxVal; logs "Incorrect range for
  /// {0} setting" and makes nothing when maxVal < minVal.
  GameObject* CreateRangedSlot(const std::string& label, const std::string& settings, int minVal, int maxVal,
                               bool canOverlap, UIOptionsSlot::ValueChange onValueChange);
  GameObject* CreateExplicitSlot(const std::string& label, const std::string& settings,
                                 const std::vector<std::string>& values, bool canOverlap,
                                 UIOptionsSlot::ValueChange onValueChange);
  GameObject* CreateSpacer();

  /// The slots' handlers; each gets the new value, already stored.
  void HandleSoundVolChanged(const std::string& newVal);
  void HandleMusicVolChanged(const std::string& newVal);
  void HandleBorderChanged(const std::string& newVal);
  void HandleLanguageChanged(const std::string& newVal);
  /// Turns the run's effects, blinks and wipes' motion off ("1") or on ("0").
  void HandleReducedMotionChanged(const std::string& newVal);
  /// "1": every tip is to be learnt again; "0": all are learnt.
  void HandleTipsChanged(const std::string& newVal);
  /// Plays the click, then raises OnReturnClicked.
  void HandleReturnClicked();

  /// The rows made by Init, in order; an empty handle where a row was not made.
  const std::vector<Handle<GameObject>>& GetOptions() const { return m_Options; }
  GameObject* GetReturnButton() const { return m_ReturnButton.Get(); }

  void Awake() override;
  /// Takes the keys; the first row is selected at the end of the step.
  void OnEnable() override;
  void LateUpdate() override;
  /// Gives the keys back.
  void OnDisable() override;
  /// Escape or the gamepad's east button returns while the card has the keys.
  void Update() override;

  /// Registers "UIOptionsCard" (fields "m_HeaderPrefab", "m_SlotPrefab",
  /// "m_SpacerPrefab", "m_ReturnButton").
  static void Register(ComponentRegistry& registry);

 private:
  GameObject* MakeRow(const TemplateRef& prefab);
  /// The engine's selection, or nullptr without a UI system.
  class EventSystem* Events() const;

  TemplateRef m_HeaderPrefab;
  TemplateRef m_SlotPrefab;
  TemplateRef m_SpacerPrefab;
  Handle<GameObject> m_ReturnButton;
  std::vector<Handle<GameObject>> m_Options;
  Handle<RectTransform> rootTransform;
  bool m_SelectFirstRow = false;
};

}  // namespace kolva
