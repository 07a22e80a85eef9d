#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/AState.hpp"
#include "core/FiniteStateMachine.hpp"
#include "core/RunJournal.hpp"
#include "flow/RunRecorder.hpp"
#include "flow/RunRecording.hpp"
#include "platform/scene/Handle.hpp"
#include "ui/UIOptionsCard.hpp"

namespace kolva {

class Engine;
class GameObject;
class Player;
class RunJournal;
class ShadowSteed;
class SunMoonController;
class UIGameplayPanel;
class World;

/// The top-level state of a run (id 2). It owns the run's sub-state machine
/// (game loop 0, level transition 1, game over 2, made with the state and
/// reused for every run) and the run's counters, which the sub-states read
/// and write through it.
///
/// Entering starts a new run: 0 points, loop 1, level 1, the difficulty
/// record set for (1, 1), the steed, the worlds of the level cycle and the
/// day-night objects made when they do not exist yet, the cycle's first
/// world current and shown, the HUD made inside the safe area (the
/// "game_score" text in its score field, 1-1 as its level) and fed from the
/// steed's score, popup and cooldown events. The steed stays hidden while
/// the screen fades in; once it is in, the world's music plays, the steed
/// shows, the day-night cycle starts when
/// the level has one, and the game loop is entered.
///
/// Leaving (for the results, or for the title through the HUD's return
/// button) unsubscribes, lets the current sub-state undo its work (a direct
/// HandleLeave(nullptr), not a transition: the sub-state machine keeps its
/// id, and the next run's first transition leaves that sub-state once more),
/// resets the day-night objects, hides the steed and world 1, and destroys
/// the HUD. The counters keep their values until the next entry.
///
/// While the state is current it is the run journal's look at the run in
/// play (the end-of-run report's "run" and "player").
///
/// Every run is recorded (RunRecorder: the random source at its start, the
/// presses by run step), so that it can be watched again. A run is one of
/// three kinds, asked for before it starts (a request lasts one run): a run
/// as it comes (the random source as it stands), today's run (PlayDailyNext:
/// the random source seeded from the date, the shadow of the day's best run
/// beside the steed when one is stored and neither the "shadow" setting is
/// "0" nor "Reduced motion" is on), or a recorded run watched (WatchNext:
/// its random source and presses, none of the player's; it stores no
/// score). At the game over (EndRun) a daily run's points go to the day's
/// best, and a new best of the day is stored, for the next daily run's
/// shadow, in the settings' folder (BEST_DAILY_RUN_FILE, the replay format).
class GameplayState final : public AState, public ARunSnapshotSource {
 public:
  /// Makes the sub-state machine with its three sub-states.
  explicit GameplayState(int stateId);
  ~GameplayState() override;

  void HandleEnter(AState* prevState) override;
  void HandleLeave(AState* nextState) override;
  /// Ticks the sub-state machine.
  void HandleUpdate() override;
  /// The gameplay sub-state machine (EGameState ids); lives as long as the state.
  FiniteStateMachine* SubStates() const override { return m_SubStates.get(); }

  /// The steed's OnScoreChange: adds `change` (negative ones too) and shows
  /// the new total.
  void HandleScoreChange(int change);
  /// The steed's OnShowPointPopup.
  void HandlePopupShow(int change);
  /// The steed's OnCooldownBarFill.
  void HandleCooldownBarFill(float fill);

  /// The HUD of the current run; nullptr outside a run.
  UIGameplayPanel* GameplayPanel() const;
  /// The day-night cycle, found at entry; nullptr before the first run.
  SunMoonController* GetSunMoonController() const;
  /// The World of the live instance of LevelCycle[Level − 1]; nullptr when
  /// there is none.
  World* CurrentWorld() const;

  int Loop() const { return m_Loop; }
  void SetLoop(int loop) { m_Loop = loop; }
  /// The level within the loop, 1 to the length of the level cycle.
  int Level() const { return m_Level; }
  void SetLevel(int level) { m_Level = level; }
  int Points() const { return m_Points; }

  /// Game-clock time at which the current (or last) run started.
  double GetRunStartTime() const { return m_RunStartTime; }

  /// The file of the best daily run, in the settings' folder.
  static constexpr const char* BEST_DAILY_RUN_FILE = "dailybest.txt";
  /// The setting that hides the shadow ("0", the options card's row);
  /// "Reduced motion" hides it too.
  static constexpr const char* SHADOW_SETTING = UIOptionsCard::SHADOW_SETTING;

  /// The next run is today's run of `date`.
  void PlayDailyNext(const CalendarDate& date);
  /// The next run plays `recording` back.
  void WatchNext(const RunRecording& recording);
  /// The kind of the run in play (or the last one).
  bool IsDailyRun() const { return m_Daily.has_value(); }
  bool IsWatching() const { return m_Recorder.IsPlayingBack(); }
  /// The day of the daily run in play (or the last one), if it is one.
  const std::optional<CalendarDate>& GetDailyDate() const { return m_Daily; }
  /// The run in play (or the last one) as it is recorded or played back.
  const RunRecorder& GetRecorder() const { return m_Recorder; }
  /// Whether a run has ended since the program started (its recording is
  /// whole: it can be watched).
  bool HasEndedRun() const { return m_HasEndedRun; }
  /// The steed died: the recording ends; a daily run's points go to the
  /// day's best, and a new best is stored as the best daily run; a watched
  /// run says whether it came out as recorded. Called by the game over.
  void EndRun();
  /// The shadow of the run in play; nullptr when none plays.
  ShadowSteed* GetShadow() const;
  /// The build's version ("0.2.0+f5dcb5a"), written into the recordings: a
  /// stored run of another build is no shadow.
  void SetBuildVersion(std::string version) { m_BuildVersion = std::move(version); }
  /// Where the best daily run is stored (beside the settings).
  static std::string BestDailyRunPath();

  /// The run in play while the state is current.
  bool GetRunSnapshot(RunSnapshot& out) const override;

 private:
  void HandleFadedIn();
  /// Sets the random source for the run that starts and begins recording
  /// (or playing back) it, the steed's presses going through the recorder.
  void BeginRun(Engine& engine, GameObject* steedObject);
  /// The shadow of the day's best stored run, when there is one to show.
  void StartShadow(const CalendarDate& date, const Player* steed);
  void Subscribe(Player& steed);
  void Unsubscribe();

  std::unique_ptr<FiniteStateMachine> m_SubStates;
  Handle<UIGameplayPanel> m_GameplayPanel;
  Handle<SunMoonController> m_SunMoonController;
  /// The steed whose events the handlers are subscribed to (none when not).
  Handle<Player> m_SubscribedSteed;
  int m_Loop = 1;
  int m_Level = 1;
  int m_Points = 0;
  double m_RunStartTime = 0.0;
  /// Counts the visits; a fade of an earlier visit does nothing.
  int m_Visit = 0;
  /// The journal this state reports to while it is current (it outlives
  /// every state); nullptr when the program keeps none.
  RunJournal* m_Journal = nullptr;
  bool m_IsCurrent = false;

  enum class NextRun { AsItComes, Daily, Watch };
  NextRun m_NextRun = NextRun::AsItComes;
  CalendarDate m_NextDailyDate;
  RunRecording m_ToWatch;
  std::optional<CalendarDate> m_Daily;
  RunRecorder m_Recorder;
  bool m_HasEndedRun = false;
  Handle<ShadowSteed> m_Shadow;
  std::string m_BuildVersion = "unknown";
};

}  // namespace kolva
