#pragma once

#include <compare>
#include <string>
#include <string_view>

namespace kolva {

/// A day of the (proleptic Gregorian) calendar, as "2025-06-01" writes it.
/// Plain value; any thread.
struct CalendarDate final {
  int year = 1970;
  int month = 1;  ///< 1 to 12
  int day = 1;    ///< 1 to the month's length

  /// Today in UTC by the system clock: the same day on every machine at the
  /// same moment, whatever its time zone.
  static CalendarDate TodayUtc();
  /// Reads "YYYY-MM-DD" (four digits, two, two, a real day); false for
  /// anything else.
  static bool Parse(std::string_view text, CalendarDate& out);
  /// The day `days` after 1970-01-01 (before it when negative).
  static CalendarDate FromDays(long days);

  /// Days since 1970-01-01.
  long ToDays() const;
  /// "YYYY-MM-DD".
  std::string ToString() const;

  auto operator<=>(const CalendarDate&) const = default;
};

}  // namespace kolva
