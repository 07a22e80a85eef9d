#pragma once

#include <string>
#include <vector>

#include "core/Event.hpp"
#include "platform/scene/Handle.hpp"
#include "ui/AUIPanel.hpp"

namespace kolva {

class ComponentRegistry;
class EventSystem;
class Image;
class RectTransform;
class Text;

/// The heads-up display of a run (panel GameplayScreen): the score, the
/// loop-and-level label, the points popup of a taken apple, the glitch
/// cooldown bar, the game-over sign, and the pause button with its pause
/// overlay (resume, and return to the title screen). The gameplay state makes
/// it inside the safe area when a run starts and destroys it when the run is
/// left; it feeds it from the steed's events.
///
/// | state     | pause button | pause overlay | Game::IsPaused | entered by                    |
/// |-----------|--------------|---------------|----------------|-------------------------------|
/// | playing   | shown        | hidden        | false          | creation; OnResumeClicked     |
/// | paused    | hidden       | shown         | true           | OnPauseClicked; focus loss    |
/// | returning | hidden       | hidden        | false          | OnReturnClicked               |
/// | game over | hidden       | unchanged     | unchanged      | SetPauseButtonVisibility      |
///
/// Focus loss pauses only while the top-level state is the gameplay state
/// and its sub-state the game loop; focus coming back changes nothing.
///
/// Without a pointer: the HUD is the navigation scope while it lives. Start
/// (gamepad) pauses and resumes; Escape or the gamepad's east button pauses
/// while playing and resumes while paused. Pausing selects resume; resuming
/// leaves nothing selected, so the gamepad's south button jumps again.
///
/// The template names the fields below and carries a ButtonHandlers, on
/// which the panel puts "OnPauseClicked", "OnResumeClicked" and
/// "OnReturnClicked" for its buttons. Uses the game root: make it once the
/// root has started.
class UIGameplayPanel final : public AUIPanel {
 public:
  KOLVA_COMPONENT(UIGameplayPanel, AUIPanel)

  static constexpr const char* PAUSE_HANDLER = "OnPauseClicked";
  static constexpr const char* RESUME_HANDLER = "OnResumeClicked";
  static constexpr const char* RETURN_HANDLER = "OnReturnClicked";
  /// Localization key of the popup's word after the points.
  static constexpr const char* POINTS_KEY = "game_points";
  /// Where the return button runs the steed off to (local x), in seconds.
  static constexpr float STEED_EXIT_X = 6.0f;
  static constexpr float STEED_EXIT_TIME = 3.0f;
  /// Seconds of game time the popup stays up after each apple.
  static constexpr double POPUP_SECONDS = 1.0;

  /// For an on-screen jump control; nothing in the game raises it.
  Event OnJumpClicked;

  /// The score label's text (the text of "game_score" until the first point).
  void SetPoints(const std::string& val);
  /// The score as decimal digits.
  void SetPoints(int val);
  /// The level label: "loop-level" (loop 2, level 3 reads 2-3).
  void SetLevel(int loop, int level);
  /// Shows "+<points><the text of game_points>" (no space added) and hides
  /// the popup 1 s of game time later. Each call hides it once more a second
  /// after it; none is cancelled, so a second apple within a second of the
  /// first changes the text but not when the popup first goes.
  void ShowPopup(int points);
  /// The bar is shown exactly when `fill` < 1, filled that far.
  void SetCooldownBarFill(float fill);
  /// Shows or hides the pause button (the game-over sequence hides it).
  void SetPauseButtonVisibility(bool val);
  /// The sign the game-over sequence drops onto the HUD.
  RectTransform* GameOverSign() const { return m_GameOver.Get(); }

  /// Hides the pause button, shows the pause overlay, pauses the game and
  /// selects resume.
  void OnPauseClicked();
  /// Shows the pause button, hides the overlay, lets time run again.
  void OnResumeClicked();
  /// Leaves the run for the title screen: hides the overlay, lets time run
  /// again, stops the steed (StopGame), runs it off to STEED_EXIT_X over
  /// STEED_EXIT_TIME, takes it out of play (SetPlayerState(false)), stops
  /// the world's spawning, then fades out; when the fade is
  /// done the world's objects go back to their pools, the world is hidden
  /// and the title screen entered. Nothing is
  /// stored: returning abandons the run.
  void OnReturnClicked();

  Text* GetPointsLabel() const { return m_Points.Get(); }
  Text* GetLevelLabel() const { return m_Level.Get(); }
  Text* GetPopup() const { return m_PointsPopup.Get(); }
  Image* GetCooldownBar() const { return m_cooldownBar.Get(); }
  GameObject* GetPauseButton() const { return m_PauseButton.Get(); }
  GameObject* GetPauseLabel() const { return m_PauseLabel.Get(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  /// Hides the popup when one of its seconds is up; the pause keys.
  void Update() override;
  /// Focus lost during the game loop pauses.
  void OnApplicationFocus(bool hasFocus) override;

  /// Registers "UIGameplayPanel" (fields "m_Points", "m_Level",
  /// "m_PointsPopup", "m_cooldownBar", "m_GameOver" (components),
  /// "m_PauseButton", "m_PauseLabel" (objects); optional "m_PointsPopupFace"
  /// (a second text that repeats the popup's, drawn over it), "m_CooldownBarRoot"
  /// (the object shown and hidden with the bar; default the bar's own) and
  /// "m_ResumeButton" (the button selected when paused)).
  static void Register(ComponentRegistry& registry);

 private:
  EventSystem* Events() const;
  /// Whether the top-level state is the gameplay state in its game loop.
  static bool IsInGameLoop();

  Handle<Text> m_Points;
  Handle<Text> m_Level;
  Handle<Text> m_PointsPopup;
  Handle<Text> m_PointsPopupFace;
  Handle<Image> m_cooldownBar;
  Handle<GameObject> m_CooldownBarRoot;
  Handle<RectTransform> m_GameOver;
  Handle<GameObject> m_PauseButton;
  Handle<GameObject> m_PauseLabel;
  Handle<GameObject> m_ResumeButton;

  /// Game times at which the popup is hidden, earliest first (reserved, so
  /// an apple allocates nothing while few overlap).
  std::vector<double> m_PopupHides;
  std::string m_PopupText;
  /// The popup's word, fetched again only when the language changes.
  std::string m_PointsWord;
  std::string m_PointsWordLanguage;
};

}  // namespace kolva
