#pragma once

#include <functional>

#include "core/Event.hpp"
#include "platform/scene/Handle.hpp"
#include "ui/AUIPanel.hpp"

namespace kolva {

class ComponentRegistry;
class RectTransform;
class VerticalLayoutGroup;

/// The title screen's panel (EUIPanel::TitleScreen): the game's logo, which
/// slides in from above and out again, and the buttons start, today's run,
/// options and leaderboards. Each button makes its sound, then raises its event; the
/// title state decides whether to act. The leaderboards button is hidden
/// when the card is made (the online service is not in this game), and the
/// remaining buttons stack closer (the holder's spacing becomes −100).
///
/// The template carries a ButtonHandlers, on which the card puts
/// "HandleStartClicked", "HandleDailyClicked", "HandleOptionsClicked" and
/// "HandleLeaderboardsClicked", and the fields m_Logo (a RectTransform),
/// m_ButtonHolder (a VerticalLayoutGroup) and m_LeaderboardsButton (an
/// object).
class UITitleCard final : public AUIPanel {
 public:
  KOLVA_COMPONENT(UITitleCard, AUIPanel)

  static constexpr float BUTTON_HOLDER_SPACING = -100.0f;
  /// The logo's anchored y when shown and when hidden above the screen.
  static constexpr float LOGO_SHOWN_Y = -15.0f;
  static constexpr float LOGO_HIDDEN_Y = 460.0f;
  /// Seconds the logo takes to move, linearly.
  static constexpr float LOGO_MOVE_SECONDS = 0.5f;

  /// Raised by the start button, after its sound.
  Event OnStartClicked;
  /// Raised by today's run's button, after the start sound.
  Event OnDailyClicked;
  /// Raised by the leaderboards button, after its sound.
  Event OnLeaderboardsClicked;
  /// Raised by the options button, after its sound.
  Event OnOptionsClicked;

  /// Moves the logo to its shown place, then calls `onLogoShown` (if any).
  void ShowLogo(std::function<void()> onLogoShown);
  /// Moves the logo above the screen, then calls `onLogoHidden` (if any).
  void HideLogo(std::function<void()> onLogoHidden);

  /// The buttons' handlers: start and today's run play Game_Start, the
  /// others UI_Click;
  /// then each raises its event.
  void HandleStartClicked();
  void HandleDailyClicked();
  void HandleOptionsClicked();
  void HandleLeaderboardsClicked();

  RectTransform* GetLogo() const { return m_Logo.Get(); }
  GameObject* GetLeaderboardsButton() const { return m_LeaderboardsButton.Get(); }

  /// Binds the handlers, sets the spacing and hides the leaderboards button.
  void Awake() override;

  /// Registers "UITitleCard" (fields "m_Logo", "m_ButtonHolder",
  /// "m_LeaderboardsButton").
  static void Register(ComponentRegistry& registry);

 private:
  void MoveLogo(float y, std::function<void()> done);
  /// The click sound of every button but start.
  void OnButtonClicked();

  Handle<RectTransform> m_Logo;
  Handle<VerticalLayoutGroup> m_ButtonHolder;
  Handle<GameObject> m_LeaderboardsButton;
};

}  // namespace kolva
