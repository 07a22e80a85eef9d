#pragma once

#include "core/Event.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/tween/Sequence.hpp"
#include "ui/AUIPanel.hpp"

namespace kolva {

class ComponentRegistry;
class Text;

/// The results panel (EUIPanel::LeaderboardsScreen): the last score, and
/// under it either the best score ("Best score : 120") or, when the last
/// run set or tied the best, the blinking new-high-score line. Its buttons
/// retry, leaderboards (hidden: the online service is not in this game) and
/// return only raise their events; the results state decides.
///
/// The template carries a ButtonHandlers, on which the panel puts
/// "HandleRetryClicked", "HandleLeaderboardsClicked" and
/// "HandleReturnClicked", and the fields m_ScoreLabel and m_HighScoreLabel
/// (Text) and m_LeaderboardsButton (an object).
class UILeaderboardsScreen final : public AUIPanel {
 public:
  KOLVA_COMPONENT(UILeaderboardsScreen, AUIPanel)

  static constexpr const char* HIGHSCORE_KEY = "results_highscore";
  static constexpr const char* BESTSCORE_KEY = "results_bestscore";
  /// The blink: alpha to 0.5 and back to 1, each over this many seconds.
  static constexpr float BLINK_SECONDS = 1.0f;
  static constexpr float BLINK_ALPHA = 0.5f;

  Event OnRetryClicked;
  Event OnLeaderboardsClicked;
  Event OnReturnClicked;

  /// Hides the leaderboards button and fills the labels from the settings
  /// "lastscore" and "highscore" (a stored value that is not a decimal
  /// integer reads as 0, with one error naming it).
  void Init();
  /// Blinks the high-score label endlessly (until the panel goes); a blink
  /// already running is killed where it stands first.
  void PlayHighScoreAnimation();

  void HandleRetryClicked() { OnRetryClicked.Raise(); }
  void HandleLeaderboardsClicked() { OnLeaderboardsClicked.Raise(); }
  void HandleReturnClicked() { OnReturnClicked.Raise(); }

  Text* GetScoreLabel() const { return m_ScoreLabel.Get(); }
  Text* GetHighScoreLabel() const { return m_HighScoreLabel.Get(); }
  GameObject* GetLeaderboardsButton() const { return m_LeaderboardsButton.Get(); }
  const Sequence& GetHighScoreAnimation() const { return m_HighScoreAnimation; }

  /// Binds the button handlers.
  void Awake() override;

  /// Registers "UILeaderboardsScreen".
  static void Register(ComponentRegistry& registry);

 private:
  Handle<Text> m_ScoreLabel;
  Handle<Text> m_HighScoreLabel;
  Handle<GameObject> m_LeaderboardsButton;
  Sequence m_HighScoreAnimation;
};

}  // namespace kolva
