#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/time/CalendarDate.hpp"

namespace kolva {

/// What a run needs to be played again, and what came of it. A run is the
/// game's random source as it stood when the run began (for a daily run,
/// the day's seed) and the presses that reached the steed, each by its run
/// step: the steps of game time since the run began, paused ones not
/// counted. Played again with the same presses at the same run steps, the
/// run is the same run, step for step: RunRecorder plays one back (Watch,
/// and a stored best run replayed) and checks `hash`.
///
/// As text it is the replay format (the --input script's), its steps
/// counted from the run's start, with the run's own lines before them
/// (`kolva --input FILE` plays it again, straight from its start):
///
///     # Kolva: a run to watch again (kolva --input FILE). Steps count from the run's start.
///     version 0.2.0+f5dcb5a
///     run daily 2025-06-01      # or: run (a run of no day)
///     seed 9876543210           # a daily run: the day's seed
///     random 1234567890         # the random source's state at its start
///     clock 52.916666984558105  # the game clock then, in seconds
///     points 1234
///     end 5400                  # the run step it ended in
///     hash 0123456789abcdef     # RunRecorder's digest of the run then
///     play 91 2890 3102 5880    # the steed in play from 91 to 2890, from 3102 to 5880 ...
///     14 key Space
///     ...
///
/// Plain value; reading and writing take no game state.
struct RunRecording final {
  /// The build that played it; a recording of another build plays another
  /// game.
  std::string version;
  /// The day of a daily run; none for another run.
  std::optional<CalendarDate> daily;
  /// The day's seed of a daily run (DailyRun::SeedFor), 0 for another.
  std::uint64_t seed = 0;
  /// The random source's state at the run's start.
  std::uint64_t randomState = 0;
  /// The game clock at the run's start, in seconds (the ravens bob on it).
  double clock = 0.0;
  /// The run steps of the presses, increasing.
  std::vector<std::uint32_t> presses;
  /// The run steps at which the steed came into play and left it, in turn
  /// (it comes in at the first), increasing: between levels it is not.
  std::vector<std::uint32_t> inPlay;
  /// The run step the run ended in (the steed's death).
  std::uint32_t endStep = 0;
  int points = 0;
  std::uint64_t hash = 0;

  /// The text above.
  std::string ToText() const;
  /// Reads what ToText wrote; false with the line and what was expected in
  /// `error` for anything else (a damaged file).
  static bool FromText(std::string_view text, RunRecording& out, std::string& error);

  /// Writes `path` whole (atomically); false with why in `error`.
  bool Save(const std::string& path, std::string& error) const;
  /// Reads `path`; false with why in `error` (missing, damaged).
  static bool Load(const std::string& path, RunRecording& out, std::string& error);
};

}  // namespace kolva
