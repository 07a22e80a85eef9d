/*
 * Collects traced runs into sums per table and level and prints them as Markdown. A run grows in
 * m_Current from BeginRun until EndRun passes it to AddRun; a trace read back by FromLine can
 * enter at AddRun as well, so both are summed by the same code. AddRun keeps plain lists of
 * lengths, loops and scores, and the medians and shares are worked out from them on request.
 * Tables must be added before their runs, since AddRun drops a run whose table index does not
 * exist.
 */
#include "devtools/DifficultyReport.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace kolva {

namespace {

/// The median of `values` (the mean of the middle two for an even count);
/// "–" for none.
std::string Median(std::vector<int> values) {
  if (values.empty()) {
    return "–";
  }
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  if (values.size() % 2 == 1) {
    return std::to_string(values[mid]);
  }
  // The middle two are summed as integers, and an odd sum means a half: 3 and 4 make 7, printed as
  // "3" and ".5"; 3 and 5 make 8, printed as "4".
  const int twice = values[mid - 1] + values[mid];
  return std::to_string(twice / 2) + (twice % 2 != 0 ? ".5" : "");
}

std::string Killers(const std::map<std::string, int>& killedBy) {
  std::vector<std::pair<std::string, int>> sorted(killedBy.begin(), killedBy.end());
  // The map yields the names in sorted order and the stable sort keeps it among equal counts, so
  // bat 2, fence 5, raven 2 reads "fence 5, bat 2, raven 2" on each run of the report.
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  std::string text;
  for (const auto& [name, count] : sorted) {
    text += (text.empty() ? "" : ", ") + name + " " + std::to_string(count);
  }
  return text.empty() ? "–" : text;
}

/// `part` of `whole` in per cent, to a tenth.
std::string Percent(int part, int whole) {
  std::ostringstream out;
  out.setf(std::ios::fixed);
  // The decimal is shown only when there is something in it: 1 of 4 gives "25 %", 1 of 3 gives
  // "33.3 %". The max keeps the remainder from dividing by zero when there are no runs.
  out.precision((100 * part) % std::max(whole, 1) == 0 ? 0 : 1);
  out << (whole > 0 ? 100.0 * part / whole : 0.0) << " %";
  return out.str();
}

}  // namespace

// --- One run's trace as a line ------------------------------------------------

std::string DifficultyReport::RunTrace::ToLine() const {
  std::ostringstream out;
  // FromLine splits on white space, so the killer has to be one word that is not empty: no name
  // becomes "-", and spaces become underscores, which stay when the line is read back.
  std::string killer = killedBy.empty() ? "-" : killedBy;
  std::replace(killer.begin(), killer.end(), ' ', '_');
  // The number of levels goes ahead of them, so the reader knows how many groups of six figures
  // follow. The time travels as whole milliseconds: 12.3456 s is written as 12346.
  out << "run " << table << " " << seed << " " << (died ? 1 : 0) << " " << std::lround(seconds * 1000.0f) << " "
      << killer << " " << levels.size();
  for (const Level& l : levels) {
    out << " " << l.loop << " " << l.level << " " << l.obstacles << " " << l.pickups << " " << l.endScore << " "
        << (l.left ? 1 : 0);
  }
  return out.str();
}

bool DifficultyReport::RunTrace::FromLine(std::string_view line, RunTrace& out) {
  std::istringstream in{std::string(line)};
  std::string word;
  int died = 0;
  long milliseconds = 0;
  std::size_t count = 0;
  RunTrace run;
  // The cap on the count bounds the loop below, whatever number the line claims. Everything is
  // read into a local run, so `out` is untouched when the line is refused.
  if (!(in >> word) || word != "run" ||
      !(in >> run.table >> run.seed >> died >> milliseconds >> run.killedBy >> count) || count > 10000) {
    return false;
  }
  if (run.killedBy == "-") {
    run.killedBy.clear();
  }
  run.died = died != 0;
  run.seconds = static_cast<float>(milliseconds) / 1000.0f;
  for (std::size_t i = 0; i < count; ++i) {
    Level l;
    int left = 0;
    if (!(in >> l.loop >> l.level >> l.obstacles >> l.pickups >> l.endScore >> left)) {
      return false;
    }
    l.left = left != 0;
    run.levels.push_back(l);
  }
  if (in >> word) {
    return false;  // more than a trace
  }
  out = std::move(run);
  return true;
}

// --- Tracing a run -------------------------------------------------------------

int DifficultyReport::AddTable(std::string heading, std::string player) {
  Table& table = m_Tables.emplace_back();
  table.heading = std::move(heading);
  table.player = std::move(player);
  return static_cast<int>(m_Tables.size()) - 1;
}

void DifficultyReport::BeginRun(int table, unsigned long long seed) {
  // A run still being traced is discarded here without reaching AddRun.
  m_Current = RunTrace{};
  m_Current.table = table;
  m_Current.seed = seed;
  m_Tracing = true;
}

void DifficultyReport::Enter(int loop, int level) {
  // Only a level still open counts as the same again; once EndLevel has closed it, the same loop
  // and level start a new entry.
  if (!m_Current.levels.empty() && !m_Current.levels.back().left && m_Current.levels.back().loop == loop &&
      m_Current.levels.back().level == level) {
    return;
  }
  RunTrace::Level& entered = m_Current.levels.emplace_back();
  entered.loop = loop;
  entered.level = level;
}

void DifficultyReport::Count(int obstacles, int pickups) {
  // Between EndLevel and the next Enter no level is open, and what is counted then is dropped.
  if (!m_Current.levels.empty() && !m_Current.levels.back().left) {
    m_Current.levels.back().obstacles += obstacles;
    m_Current.levels.back().pickups += pickups;
  }
}

void DifficultyReport::EndLevel(int score) {
  if (!m_Current.levels.empty() && !m_Current.levels.back().left) {
    m_Current.levels.back().endScore = score;
    m_Current.levels.back().left = true;
  }
}

void DifficultyReport::Died(int score, const std::string& killedBy, float seconds) {
  EndRun(score, true, killedBy.empty() ? "?" : killedBy, seconds);
}

void DifficultyReport::Stopped(int score, float seconds) {
  EndRun(score, false, {}, seconds);
}

void DifficultyReport::EndRun(int score, bool died, const std::string& killedBy, float seconds) {
  if (!m_Tracing) {
    return;
  }
  // Clearing the flag makes a second Died or Stopped do nothing, so a run is added once.
  m_Tracing = false;
  // The open level gets its score but is not marked as left: that is how AddRun finds where the
  // run ended.
  if (!m_Current.levels.empty() && !m_Current.levels.back().left) {
    m_Current.levels.back().endScore = score;
  }
  m_Current.died = died;
  m_Current.killedBy = killedBy;
  m_Current.seconds = seconds;
  AddRun(m_Current);
}

// --- Summing up -------------------------------------------------------------------

void DifficultyReport::AddRun(const RunTrace& run) {
  if (run.table < 0 || run.table >= static_cast<int>(m_Tables.size())) {
    return;
  }
  Table& table = m_Tables[static_cast<std::size_t>(run.table)];
  // The first run sets both ends; otherwise the initial 0 would win each min below. The range
  // spans the runs of all tables together.
  if (m_Runs.empty()) {
    m_FirstSeed = run.seed;
    m_LastSeed = run.seed;
  }
  m_FirstSeed = std::min(m_FirstSeed, run.seed);
  m_LastSeed = std::max(m_LastSeed, run.seed);
  m_Runs.push_back(run);
  ++table.runs;
  table.seconds.push_back(run.seconds);
  // The last level's loop stands for the furthest one. A run without levels counts as loop 0,
  // which is below the first loop the report lists.
  table.loops.push_back(run.levels.empty() ? 0 : run.levels.back().loop);
  for (const RunTrace::Level& l : run.levels) {
    Row& row = table.rows[{l.loop, l.level}];
    ++row.reached;
    row.obstacles += l.obstacles;
    row.pickups += l.pickups;
    row.endScores.push_back(l.endScore);
  }
  // A run that ended just after completing a level is booked as neither death nor stop, so these
  // columns can add up to less than the number of runs.
  if (!run.levels.empty() && !run.levels.back().left) {
    Row& row = table.rows[{run.levels.back().loop, run.levels.back().level}];
    if (run.died) {
      ++row.deaths;
      ++row.killedBy[run.killedBy.empty() ? "?" : run.killedBy];
    } else {
      ++row.stopped;
    }
  }
}

float DifficultyReport::GetMedianSeconds(int table) const {
  // Sorted as a copy, because the stored lengths keep the order of the runs. `table` must be an
  // index that AddTable returned.
  std::vector<float> seconds = m_Tables[static_cast<std::size_t>(table)].seconds;
  if (seconds.empty()) {
    return 0.0f;
  }
  std::sort(seconds.begin(), seconds.end());
  const std::size_t mid = seconds.size() / 2;
  return seconds.size() % 2 == 1 ? seconds[mid] : (seconds[mid - 1] + seconds[mid]) * 0.5f;
}

int DifficultyReport::GetRunsReachingLoop(int table, int loop) const {
  const std::vector<int>& loops = m_Tables[static_cast<std::size_t>(table)].loops;
  // A run that ended in loop 3 counts for loops 1, 2 and 3 alike.
  return static_cast<int>(std::count_if(loops.begin(), loops.end(), [loop](int reached) { return reached >= loop; }));
}

std::string DifficultyReport::ToMarkdown(const std::string& caption) const {
  std::ostringstream out;
  out << "# Difficulty report\n\n" << caption << "\n";
  for (std::size_t t = 0; t < m_Tables.size(); ++t) {
    const Table& table = m_Tables[t];
    out << "\n## " << table.heading << "\n\n"
        << table.runs << " runs, seeds " << m_FirstSeed << " to " << m_LastSeed << ", " << table.player << ".\n\n"
        << "| Loop | Level | Runs that reached it | Deaths in it | Killed by | Still in it at the end | "
           "Median score at its end | Obstacles | Pickups |\n"
        << "|---:|---:|---:|---:|---|---:|---:|---:|---:|\n";
    // The reached column is not summed, since one run counts in several rows; the closing row
    // shows the number of runs instead.
    Row total;
    for (const auto& [key, row] : table.rows) {
      out << "| " << key.first << " | " << key.second << " | " << row.reached << " | " << row.deaths << " | "
          << Killers(row.killedBy) << " | " << row.stopped << " | " << Median(row.endScores) << " | " << row.obstacles
          << " | " << row.pickups << " |\n";
      total.deaths += row.deaths;
      total.stopped += row.stopped;
      total.obstacles += row.obstacles;
      total.pickups += row.pickups;
      for (const auto& [name, count] : row.killedBy) {
        total.killedBy[name] += count;
      }
    }
    out << "| all | | " << table.runs << " | " << total.deaths << " | " << Killers(total.killedBy) << " | "
        << total.stopped << " | | " << total.obstacles << " | " << total.pickups << " |\n";
    const int tableIndex = static_cast<int>(t);
    std::ostringstream median;
    median.setf(std::ios::fixed);
    median.precision(1);
    median << GetMedianSeconds(tableIndex);
    out << "\nMedian run: " << median.str() << " s.\n\n"
        << "| Loop | Runs that reached it | Share of the runs |\n|---:|---:|---:|\n";
    const int last = table.loops.empty() ? 0 : *std::max_element(table.loops.begin(), table.loops.end());
    // Goes one loop past the furthest, so the list ends on a line with 0 runs: with 2 as the last
    // loop it shows 1, 2 and 3.
    for (int loop = 1; loop <= last + 1; ++loop) {
      const int reached = GetRunsReachingLoop(tableIndex, loop);
      out << "| " << loop << " | " << reached << " | " << Percent(reached, table.runs) << " |\n";
    }
  }
  return out.str();
}

}  // namespace kolva
