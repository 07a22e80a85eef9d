#pragma once

#include <string>
#include <vector>

#include "core/EGameState.hpp"
#include "platform/engine/EngineSystem.hpp"

namespace kolva {

/// The steed as the end-of-run report shows it.
struct PlayerSnapshot final {
  bool Alive = true;
  float X = 0.0f;  ///< world position of the steed's hooves
  float Y = 0.0f;
  int JumpCount = 0;  ///< jumps since it last stood on the ground
  bool Invincible = false;
  bool Powerup = false;
};

/// The run in play, as the end-of-run report shows it and the state hash
/// takes it in.
struct RunSnapshot final {
  EGameState SubState = EGameState::GameLoop;  ///< the gameplay sub-state now
  int Points = 0;
  int Level = 1;
  int Loop = 1;
  int World = 1;           ///< the `level` of the current world (1 for world 1)
  float Speed = 0.0f;      ///< the world's scrolling speed, world units a second
  float LevelTime = 0.0f;  ///< seconds of the current level played
  PlayerSnapshot Player;
};

/// A run that has ended, in the report's list of runs.
struct RunResult final {
  int Points = 0;
  int Level = 1;
  int Loop = 1;
  float Seconds = 0.0f;  ///< length of the run in game seconds
  std::string KilledBy;  ///< template name of what killed the steed ("Fence2")
};

/// Whoever runs a run (the gameplay state) derives from this so that the
/// journal can look at the run while it is in play.
class ARunSnapshotSource {
 public:
  /// Fills `out` with the run in play; false when no run is in play now
  /// (the report then shows none).
  virtual bool GetRunSnapshot(RunSnapshot& out) const = 0;

 protected:
  ARunSnapshotSource() = default;
  ARunSnapshotSource(const ARunSnapshotSource&) = default;
  ARunSnapshotSource& operator=(const ARunSnapshotSource&) = default;
  ~ARunSnapshotSource() = default;
};

/// What the runs of this process did, for the end-of-run report, the state
/// hash and the play-testing bots: the runs that ended, in order, and a look
/// at the run in play. An engine system (never stepped) added by the
/// program before the game is built, so it outlives every state and scene
/// object; game code finds it with GetEngine().FindSystem<RunJournal>() and
/// does nothing when there is none (tests).
///
/// The game flow plugs in with two calls:
///   - SetSnapshotSource(this) once its state exists (the gameplay state at
///     construction or entry), SetSnapshotSource(nullptr) before it goes;
///   - RecordRunEnd(result) once per run, when the run ends (the game over).
class RunJournal final : public EngineSystem {
 public:
  /// The look at the run in play; nullptr for none. The source must call
  /// SetSnapshotSource(nullptr) (or replace itself) before it is destroyed.
  void SetSnapshotSource(const ARunSnapshotSource* source) { m_Source = source; }
  /// The run in play; false (leaving `out` alone) when there is none.
  bool TakeSnapshot(RunSnapshot& out) const { return m_Source != nullptr && m_Source->GetRunSnapshot(out); }

  /// Appends a run that has just ended.
  void RecordRunEnd(RunResult result) { m_EndedRuns.push_back(std::move(result)); }
  /// Every run that ended in this process, in order.
  const std::vector<RunResult>& GetEndedRuns() const { return m_EndedRuns; }

 private:
  const ARunSnapshotSource* m_Source = nullptr;
  std::vector<RunResult> m_EndedRuns;
};

}  // namespace kolva
