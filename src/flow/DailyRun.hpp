#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/time/CalendarDate.hpp"

namespace kolva {

class SettingsManager;

/// Today's run: one world for everyone on a day. Its seed comes from the
/// date (UTC) alone, so every machine meets the same world that day. Its
/// best score is kept per day, beside the all-time "highscore", in the
/// setting "dailyscores" ("2025-06-01:120,2025-05-31:88"), for the last
/// DAYS_KEPT days. Stateless; main thread (the settings).
class DailyRun final {
 public:
  static constexpr const char* SCORES_KEY = "dailyscores";
  /// Days whose best is kept, today's included.
  static constexpr int DAYS_KEPT = 30;

  DailyRun() = delete;

  /// The seed of the run of `date`: FNV-1a (64 bits) of "kolva daily " and
  /// the date as "YYYY-MM-DD".
  static std::uint64_t SeedFor(const CalendarDate& date);

  /// The day's best score stored (0 when there is none).
  static int BestOf(const SettingsManager& settings, const CalendarDate& date);
  /// Stores `points` as the best of `date` when it beats the day's best,
  /// and drops the days DAYS_KEPT or more before it. Returns whether it was
  /// the day's new best.
  static bool Record(SettingsManager& settings, const CalendarDate& date, int points);

  /// The stored value read: days (since 1970-01-01) to their best. An entry
  /// that is not "YYYY-MM-DD:points" is skipped (one error line names it).
  static std::map<long, int> Parse(const std::string& stored);
  /// The value that Parse reads back, newest day first.
  static std::string Format(const std::map<long, int>& scores);
};

}  // namespace kolva
