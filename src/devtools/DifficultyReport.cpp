/*
 * Gathers what happened in the runs and prints it as Markdown. BeginRun picks a table and Enter a
 * (loop, level) key; Count, EndLevel, Died and Stopped then write to the row that Current() finds
 * through this shared position. The last three also close the level, so whatever they or Count
 * report before the next Enter is dropped.
 */
#include "devtools/DifficultyReport.hpp"

#include <algorithm>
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
  // Works on the doubled median to keep the half without floating point: 3 and 8 give 11, so 5 and
  // ".5" make "5.5".
  const int twice = values[mid - 1] + values[mid];
  return std::to_string(twice / 2) + (twice % 2 != 0 ? ".5" : "");
}

std::string Killers(const std::map<std::string, int>& killedBy) {
  std::vector<std::pair<std::string, int>> sorted(killedBy.begin(), killedBy.end());
  // The map hands the names over in order and a stable sort keeps that order among equal counts:
  // Fence 2, Manticore 2, Raven 5 becomes "Raven 5, Fence 2, Manticore 2".
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  std::string text;
  for (const auto& [name, count] : sorted) {
    text += (text.empty() ? "" : ", ") + name + " " + std::to_string(count);
  }
  return text.empty() ? "–" : text;
}

}  // namespace

int DifficultyReport::AddTable(std::string heading, int reactionDelay) {
  Table& table = m_Tables.emplace_back();
  table.heading = std::move(heading);
  table.reactionDelay = reactionDelay;
  return static_cast<int>(m_Tables.size()) - 1;
}

void DifficultyReport::BeginRun(int table, unsigned long long seed) {
  m_Table = table;
  // Had the run before been left open in the same level, Enter would otherwise take this run's
  // first level for a repeat and not count it.
  m_InLevel = false;
  ++m_Tables[static_cast<std::size_t>(table)].runs;
  if (m_FirstSeed == 0 && m_LastSeed == 0) {
    m_FirstSeed = seed;
  }
  m_FirstSeed = std::min(m_FirstSeed, seed);
  m_LastSeed = std::max(m_LastSeed, seed);
}

DifficultyReport::Row* DifficultyReport::Current() {
  if (m_Table < 0 || !m_InLevel) {
    return nullptr;
  }
  // The lookup makes a zeroed row on the first visit.
  return &m_Tables[static_cast<std::size_t>(m_Table)].rows[m_Level];
}

void DifficultyReport::Enter(int loop, int level) {
  if (m_InLevel && m_Level == std::make_pair(loop, level)) {
    return;
  }
  m_Level = {loop, level};
  m_InLevel = true;
  // The result is used unchecked: m_InLevel was just set, but the table must come from an earlier
  // BeginRun.
  ++Current()->reached;
}

void DifficultyReport::Count(int obstacles, int pickups) {
  if (Row* row = Current()) {
    row->obstacles += obstacles;
    row->pickups += pickups;
  }
}

void DifficultyReport::EndLevel(int score) {
  if (Row* row = Current()) {
    row->endScores.push_back(score);
  }
  m_InLevel = false;
}

void DifficultyReport::Died(int score, const std::string& killedBy) {
  if (Row* row = Current()) {
    row->endScores.push_back(score);
    ++row->deaths;
    ++row->killedBy[killedBy.empty() ? "?" : killedBy];
  }
  m_InLevel = false;
}

void DifficultyReport::Stopped(int score) {
  if (Row* row = Current()) {
    row->endScores.push_back(score);
    ++row->stopped;
  }
  m_InLevel = false;
}

std::string DifficultyReport::ToMarkdown(const std::string& caption) const {
  std::ostringstream out;
  out << "# Difficulty report\n\n" << caption << "\n";
  for (const Table& table : m_Tables) {
    // The seed range spans the runs of all tables, so it reads the same under each heading.
    out << "\n## " << table.heading << "\n\n"
        << table.runs << " runs, seeds " << m_FirstSeed << " to " << m_LastSeed << ", reaction delay "
        << table.reactionDelay << " steps.\n\n"
        << "| Loop | Level | Runs that reached it | Deaths in it | Killed by | Still in it at the end | "
           "Median score at its end | Obstacles | Pickups |\n"
        << "|---:|---:|---:|---:|---|---:|---:|---:|---:|\n";
    // Its reached stays unused, since one run can count in several levels; the closing row prints
    // the table's run count in that column.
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
  }
  return out.str();
}

}  // namespace kolva
