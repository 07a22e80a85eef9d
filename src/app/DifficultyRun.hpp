#pragma once

#include <string>

#include "app/AppOptions.hpp"

namespace kolva {

class DifficultyReport;

/// --difficulty-report: plays `options.runs` runs, headless, with the seeds
/// `options.seed`, `options.seed` + 1, …, once with the autoplay bot
/// (reacting `options.autoplayDelay` steps late) and once with a model of a
/// person at each skill (HumanPlayer), and traces each run level by level
/// into `out`, one table each. A run ends with the steed's death, or stops
/// after `options.frames` steps (when given) or MAX_RUN_STEPS. The runs are
/// shared among `options.jobs` processes (where the system can make them;
/// else they play here one after the other); the report is the same
/// whatever their number. False, after logging why, when the game cannot
/// start.
bool PlayDifficultyRuns(const AppOptions& options, const std::string& dataDir, DifficultyReport& out);

/// Plays the runs and writes the report to `options.difficultyReport`
/// (replaced whole). Returns the process exit code.
int WriteDifficultyReport(const AppOptions& options, const std::string& dataDir);

/// Steps a run of the report lasts at most (30 minutes of game time: loop 6
/// begins after about 23).
inline constexpr int MAX_RUN_STEPS = 30 * 60 * 60;
/// Processes the runs are shared among when the command line does not say.
inline constexpr int DEFAULT_REPORT_JOBS = 4;

}  // namespace kolva
