#pragma once

#include "core/AState.hpp"
#include "platform/scene/Handle.hpp"

namespace kolva {

class GameplayState;
class LeaderboardsCard;
class UILeaderboardsScreen;

/// The results screen after every run (top-level state 3): the results
/// panel over the scene of the tumbling steed, with retry and return.
///
/// Enter makes the scene (LeaderboardsObjects) and the panel (inside the
/// safe area), fills the panel from the stored scores, selects retry (for
/// keys and the pad) and fades in, the buttons acting from the start; once
/// the screen is in, the steed is thrown again. Retry fades the music out
/// over 1 s and the screen to black (from where the fade-in stands, when it
/// runs still), then enters gameplay; return (also Escape or the pad's east
/// button) fades to black, keeping the music, then enters the title. Each
/// acts once: the buttons do nothing from a press on until the next visit.
/// After today's run the panel says the day's best, and retry plays today's
/// run again; Watch (once a run has ended) plays the last run again from its
/// recording, as retry leaves. Leave destroys the scene, unsubscribes and
/// destroys the panel.
class LeaderboardsState final : public AState {
 public:
  /// Seconds the music fades out over on retry.
  static constexpr float RETRY_MUSIC_FADE = 1.0f;

  explicit LeaderboardsState(int id) : AState(id) {}

  void HandleEnter(AState* prevState) override;
  void HandleLeave(AState* nextState) override;
  /// Escape or the pad's east button is return.
  void HandleUpdate() override;

  void HandleRetryClicked();
  void HandleLeaderboardsClicked();
  void HandleReturnClicked();
  /// Watch: the run that ended plays again from its recording (no score is
  /// kept), then the results come back.
  void HandleWatchClicked();

  /// The panel and the scene while the state is active (none otherwise).
  UILeaderboardsScreen* GetScreen() const { return m_LeaderboardsScreen.Get(); }
  LeaderboardsCard* GetCard() const { return m_LeaderboardsCard.Get(); }

 private:
  /// The run's state, whose last run the results are of.
  GameplayState* Gameplay() const;
  /// Fades to black, then enters `next` (unless the state was left meanwhile).
  void LeaveFor(int next);

  Handle<UILeaderboardsScreen> m_LeaderboardsScreen;
  Handle<LeaderboardsCard> m_LeaderboardsCard;
  /// Counts the visits; a fade of an earlier visit does nothing.
  int m_Visit = 0;
};

}  // namespace kolva
