#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/AppOptions.hpp"

namespace kolva {

class Engine;
class AutoplayBot;
class InputRecorder;

/// The play-testing tools of one run of the program, as the command line
/// asked for them: the scripted input (--input, --press, --key), the
/// autoplay bot (--autoplay), the recording (--record), the pictures of chosen steps (--shot) and the
/// end-of-run report (--report). The Program calls it at five points:
/// Install before the game is built, PrepareTips once it is built,
/// IsShotDue / TakeDueShots after every step, SetOutputSize after a resize,
/// and Finish at every exit once the steps have run.
class PlaytestSession final {
 public:
  /// `options` must outlive the session.
  explicit PlaytestSession(const AppOptions& options);
  ~PlaytestSession();
  PlaytestSession(const PlaytestSession&) = delete;
  PlaytestSession& operator=(const PlaytestSession&) = delete;

  /// Adds the RunJournal, the scripted input (pointer fractions taken of an
  /// output of `width` x `height` pixels) and the recorder to `engine`.
  /// False, after logging why, when the recording cannot be written.
  bool Install(Engine& engine, int width, int height);

  /// Once the game root has started (the settings are ready), before the
  /// first step: what the player knows of the first-run tips. A run played
  /// by a script or the bot knows what its script's `learnt` line says, and
  /// everything without one (scripts and bots play as they did before the
  /// tips); the player's own run on a store's first start-up (a new player)
  /// knows nothing; any other run keeps what the store holds. The recording
  /// gets the `learnt` line of the start, so its replay starts alike.
  void PrepareTips();

  /// The output's size now, after a resize (the recording's fractions are
  /// of it).
  void SetOutputSize(int width, int height);

  /// Whether a --shot is due for the frame of the step just run.
  bool IsShotDue(std::uint64_t step) const { return m_NextShot < m_Shots.size() && m_Shots[m_NextShot].step <= step; }
  /// The files of the shots due at `step` (from the first one not taken
  /// yet); they count as taken.
  std::vector<std::string> TakeDueShots(std::uint64_t step);

  /// At exit: closes the recording, reports the shots whose step never came,
  /// writes the report. False, after logging why, when any of it failed.
  bool Finish(Engine& engine);

  /// The bot playing (--autoplay), or nullptr.
  AutoplayBot* GetBot() const { return m_Bot; }

 private:
  const AppOptions& m_Options;
  std::vector<AppOptions::Shot> m_Shots;  // sorted by step
  std::size_t m_NextShot = 0;
  InputRecorder* m_Recorder = nullptr;  // owned by the engine
  AutoplayBot* m_Bot = nullptr;         // owned by the engine; with --autoplay
};

}  // namespace kolva
