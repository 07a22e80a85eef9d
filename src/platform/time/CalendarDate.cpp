/*
 * Converts dates between year, month and day fields, "YYYY-MM-DD" text and a day count, leaving
 * the calendar arithmetic to std::chrono. FromYmd and ToYmd bridge to the library's field type,
 * and sys_days supplies the day count. No state is kept between calls.
 */
#include "platform/time/CalendarDate.hpp"

#include <chrono>
#include <cstdio>

namespace kolva {

namespace {

CalendarDate FromYmd(const std::chrono::year_month_day& ymd) {
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

std::chrono::year_month_day ToYmd(const CalendarDate& date) {
  return std::chrono::year{date.year} / std::chrono::month{static_cast<unsigned>(date.month)} /
         std::chrono::day{static_cast<unsigned>(date.day)};
}

/// The digits of text[from, from + count) as a number; -1 when one is not a digit.
int Digits(std::string_view text, std::size_t from, std::size_t count) {
  int value = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') {
      return -1;
    }
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

CalendarDate CalendarDate::TodayUtc() {
  return FromYmd(std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())});
}

bool CalendarDate::Parse(std::string_view text, CalendarDate& out) {
  // The length test comes first so that the indexing here and in Digits stays in bounds.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
    return false;
  }
  const CalendarDate date{Digits(text, 0, 4), Digits(text, 5, 2), Digits(text, 8, 2)};
  // Digits' -1 fails these range tests before ToYmd casts to unsigned; ok() then rejects
  // 2025-02-29 but accepts 2024-02-29. On failure `out` is untouched.
  if (date.year < 0 || date.month < 1 || date.month > 12 || date.day < 1 || !ToYmd(date).ok()) {
    return false;
  }
  out = date;
  return true;
}

CalendarDate CalendarDate::FromDays(long days) {
  return FromYmd(std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{days}}});
}

long CalendarDate::ToDays() const {
  // A day past the month's end carries over: 2025-02-30 counts as 2025-03-02.
  return static_cast<long>(std::chrono::sys_days{ToYmd(*this)}.time_since_epoch().count());
}

std::string CalendarDate::ToString() const {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

}  // namespace kolva
