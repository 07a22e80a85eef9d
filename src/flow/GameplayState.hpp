#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/AState.hpp"
#include "core/FiniteStateMachine.hpp"
#include "core/RunJournal.hpp"
#include "flow/RunRecords.hpp"
#include "platform/scene/Handle.hpp"

namespace kolva {

class Player;
class RunJournal;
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
/// Its runs are recorded to be played again, one of three kinds (as they
/// come, today's, a run watched): RunRecords, reached through Runs().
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

  /// The runs as they are recorded and played again: the next run's kind
  /// (today's, a run watched), the run in play's recording, the shadow.
  RunRecords& Runs() { return m_Runs; }
  const RunRecords& Runs() const { return m_Runs; }
  /// The steed died: the run's record ends (a daily run keeps its best).
  /// Called by the game over.
  void EndRun() { m_Runs.End(m_Points); }
  /// The build's version ("0.2.0+f5dcb5a"), written into the recordings: a
  /// stored run of another build is no shadow.
  void SetBuildVersion(std::string version) { m_BuildVersion = std::move(version); }

  /// The run in play while the state is current.
  bool GetRunSnapshot(RunSnapshot& out) const override;

 private:
  void HandleFadedIn();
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

  RunRecords m_Runs;
  std::string m_BuildVersion = "unknown";
};

}  // namespace kolva
