/*
 * Keeps one best score per day in a single settings string and derives a day's seed from its date
 * text. BestOf and Record both load that string through Parse into a map ordered by day number;
 * Record alone changes the map and writes it back through Format.
 */
#include "flow/DailyRun.hpp"

#include <algorithm>
#include <sstream>

#include "platform/io/Log.hpp"
#include "services/SettingsManager.hpp"

namespace kolva {

std::uint64_t DailyRun::SeedFor(const CalendarDate& date) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  // The cast stops a negative char from sign-extending into the hash's upper bits.
  for (const char c : "kolva daily " + date.ToString()) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

std::map<long, int> DailyRun::Parse(const std::string& stored) {
  std::map<long, int> scores;
  std::istringstream in(stored);
  std::string entry;
  while (std::getline(in, entry, ',')) {
    if (entry.empty()) {
      continue;
    }
    const auto colon = entry.find(':');
    CalendarDate date;
    int points = 0;
    if (colon == std::string::npos || !CalendarDate::Parse(entry.substr(0, colon), date) ||
        !SettingsManager::ParseInt(entry.substr(colon + 1), points) || points < 0) {
      Log::Error("[SETTINGS] A day's best that is not YYYY-MM-DD:points is skipped: '{0}'", entry);
      continue;
    }
    // A day listed twice keeps its higher score: 88 then 120, or the reverse, gives 120.
    scores[date.ToDays()] = std::max(scores[date.ToDays()], points);
  }
  return scores;
}

std::string DailyRun::Format(const std::map<long, int>& scores) {
  std::string text;
  for (auto it = scores.rbegin(); it != scores.rend(); ++it) {
    text += (text.empty() ? "" : ",") + CalendarDate::FromDays(it->first).ToString() + ":" + std::to_string(it->second);
  }
  return text;
}

int DailyRun::BestOf(const SettingsManager& settings, const CalendarDate& date) {
  const std::map<long, int> scores = Parse(settings.LoadSetting(SCORES_KEY));
  const auto found = scores.find(date.ToDays());
  return found != scores.end() ? found->second : 0;
}

bool DailyRun::Record(SettingsManager& settings, const CalendarDate& date, int points) {
  std::map<long, int> scores = Parse(settings.LoadSetting(SCORES_KEY));
  // With today at 100, the erase below keeps from 71 on: 71 to 100 are 30 days.
  const long today = date.ToDays();
  const auto found = scores.find(today);
  const bool best = found == scores.end() || points > found->second;
  if (best) {
    scores[today] = points;
  }
  // The last DAYS_KEPT days; a day after this one (a clock set back) stays.
  scores.erase(scores.begin(), scores.lower_bound(today - DAYS_KEPT + 1));
  // Saved even without a new best, so pruned days and entries Parse skipped also leave the stored
  // text.
  settings.SaveSetting(SCORES_KEY, Format(scores));
  return best;
}

}  // namespace kolva
