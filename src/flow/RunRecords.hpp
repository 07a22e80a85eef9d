#pragma once

#include <optional>
#include <string>

#include "flow/RunRecorder.hpp"
#include "flow/RunRecording.hpp"
#include "platform/scene/Handle.hpp"
#include "ui/UIOptionsCard.hpp"

namespace kolva {

class Engine;
class GameObject;
class Player;
class ShadowSteed;

/// The runs of the gameplay state as they are recorded and played again.
/// Every run is recorded (RunRecorder: the random source and the game clock
/// at its start, the presses by run step), so that it can be watched again.
/// A run is one of three kinds, asked for before it starts (a request lasts
/// one run):
///  - a run as it comes: the random source as it stands;
///  - today's run (PlayDailyNext): the random source seeded from the date;
///    the shadow of the day's best stored run runs beside the steed when
///    one is stored for today by this build and neither the "shadow"
///    setting is "0" nor "Reduced motion" is on (a file missing, damaged,
///    of another version or another day is left out with one log line);
///  - a recorded run watched (WatchNext): its random source, clock and
///    presses, none of the player's; it keeps nothing.
/// At the end (End) a daily run's points go to the day's best (DailyRun),
/// and a new best of the day is stored, for the next daily run's shadow, in
/// the settings' folder (BEST_DAILY_RUN_FILE, RunRecording's text).
///
/// The gameplay state owns it and drives it: Begin when a run enters (once
/// the objects are made, before the world is shown), Step in each of its
/// steps, End when the steed dies, Leave when the state is left. Main
/// thread; it needs the game root.
class RunRecords final {
 public:
  /// The file of the best daily run, in the settings' folder.
  static constexpr const char* BEST_DAILY_RUN_FILE = "dailybest.txt";
  /// The setting that hides the shadow ("0", the options card's row).
  static constexpr const char* SHADOW_SETTING = UIOptionsCard::SHADOW_SETTING;

  /// The next run is today's run of `date`.
  void PlayDailyNext(const CalendarDate& date);
  /// The next run plays `recording` back.
  void WatchNext(const RunRecording& recording);

  /// A run begins: the random source of `engine` set for its kind, its
  /// recording (or playback) begun, the presses of the steed (on
  /// `steedObject`) going through the recorder; `version` is the build's.
  void Begin(Engine& engine, GameObject* steedObject, const std::string& version);
  /// One step of the run: counted, and the shadow moved; before the late
  /// step, where the steed's presses go through the recorder.
  void Step(float deltaTime, const Player* steed);
  /// The steed died with `points`: the recording ends; a daily run keeps its
  /// best; a watched run says (in the log) whether it came out as played.
  void End(int points);
  /// The gameplay state is left: the shadow goes, the steed's presses are
  /// the player's again.
  void Leave();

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
  /// The shadow of the run in play; nullptr when none plays.
  ShadowSteed* GetShadow() const;

  /// Where the best daily run is stored (beside the settings).
  static std::string BestDailyRunPath();

 private:
  /// The shadow of the day's best stored run, when there is one to show.
  void StartShadow(const CalendarDate& date, const Player* steed, const std::string& version);
  /// The run that ended is the day's best: stored for the next shadow.
  void KeepBestDailyRun() const;

  enum class NextRun { AsItComes, Daily, Watch };
  NextRun m_NextRun = NextRun::AsItComes;
  CalendarDate m_NextDailyDate;
  RunRecording m_ToWatch;
  std::optional<CalendarDate> m_Daily;
  RunRecorder m_Recorder;
  bool m_HasEndedRun = false;
  Handle<ShadowSteed> m_Shadow;
};

}  // namespace kolva
