#pragma once

#include <string>

#include "app/AppOptions.hpp"

namespace kolva {

class DifficultyReport;

/// --difficulty-report: plays `options.runs` runs with the autoplay bot,
/// headless, with the seeds `options.seed`, `options.seed` + 1, …, once with
/// the bot reacting at once (`options.autoplayDelay`) and once reacting
/// HUMAN_DELAY steps late, and traces each run level by level into `out`.
/// A run ends with the steed's death, or stops after `options.frames` steps
/// (when given) or MAX_RUN_STEPS. False, after logging why, when the game
/// cannot start.
bool PlayDifficultyRuns(const AppOptions& options, const std::string& dataDir, DifficultyReport& out);

/// Plays the runs and writes the report to `options.difficultyReport`
/// (replaced whole). Returns the process exit code.
int WriteDifficultyReport(const AppOptions& options, const std::string& dataDir);

/// The reaction delay of the human-like player, in steps.
inline constexpr int HUMAN_DELAY = 3;
/// Steps a run of the report lasts at most (20 minutes of game time).
inline constexpr int MAX_RUN_STEPS = 20 * 60 * 60;

}  // namespace kolva
