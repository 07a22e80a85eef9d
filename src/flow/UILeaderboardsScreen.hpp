#pragma once

#include <optional>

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
/// After a daily run a line under them says the day's best ("Today's best :
/// 140", ShowTodaysBest), and the Watch button plays the run again
/// (ShowWatch: shown once there is a run to watch).
///
/// The template carries a ButtonHandlers, on which the panel puts
/// "HandleRetryClicked", "HandleLeaderboardsClicked", "HandleReturnClicked"
/// and "HandleWatchClicked", and the fields m_ScoreLabel, m_HighScoreLabel
/// and m_TodaysBestLabel (Text), m_LeaderboardsButton and m_WatchButton
/// (objects).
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
  Event OnWatchClicked;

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
  void HandleWatchClicked() { OnWatchClicked.Raise(); }

  static constexpr const char* TODAYSBEST_KEY = "results_todaysbest";
  /// The day's best line: "Today's best : `best`"; none: the line is hidden
  /// (the run was no daily run).
  void ShowTodaysBest(std::optional<int> best);
  /// Shows or hides the Watch button.
  void ShowWatch(bool shown);

  Text* GetScoreLabel() const { return m_ScoreLabel.Get(); }
  Text* GetHighScoreLabel() const { return m_HighScoreLabel.Get(); }
  GameObject* GetLeaderboardsButton() const { return m_LeaderboardsButton.Get(); }
  Text* GetTodaysBestLabel() const { return m_TodaysBestLabel.Get(); }
  GameObject* GetWatchButton() const { return m_WatchButton.Get(); }
  const Sequence& GetHighScoreAnimation() const { return m_HighScoreAnimation; }

  /// Binds the button handlers.
  void Awake() override;

  /// Registers "UILeaderboardsScreen".
  static void Register(ComponentRegistry& registry);

 private:
  Handle<Text> m_ScoreLabel;
  Handle<Text> m_HighScoreLabel;
  Handle<GameObject> m_LeaderboardsButton;
  Handle<Text> m_TodaysBestLabel;
  Handle<GameObject> m_WatchButton;
  Sequence m_HighScoreAnimation;
};

}  // namespace kolva
