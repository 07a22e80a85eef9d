#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kolva {

/// The difficulty report (--difficulty-report): the runs the bot played,
/// summed up per loop and level in one Markdown table per kind of player
/// (the bot reacting at once, the bot reacting a few steps late).
///
/// The caller traces each run level by level (BeginRun, then Enter at every
/// level the run reaches, Count for what comes in it, EndLevel when the
/// level is done, Died or Stopped for the end of the run) and writes the
/// whole with Write. Nothing here runs the game.
class DifficultyReport final {
 public:
  /// One table: its heading and the players' reaction delay in steps.
  /// Returns the table's index.
  int AddTable(std::string heading, int reactionDelay);

  /// A new run in table `table`, with its seed.
  void BeginRun(int table, unsigned long long seed);
  /// The run is in level `level` of loop `loop` now (a new one, or the same
  /// again: nothing then).
  void Enter(int loop, int level);
  /// Obstacles and pickups that came into play in the current level.
  void Count(int obstacles, int pickups);
  /// The current level is over with `score` points (a level completed).
  void EndLevel(int score);
  /// The run ended by a death in the current level, with `score` points,
  /// killed by the template `killedBy`.
  void Died(int score, const std::string& killedBy);
  /// The run stopped in the current level without a death (the step budget
  /// ran out), with `score` points.
  void Stopped(int score);

  /// The Markdown document: a title with `caption`, then every table.
  std::string ToMarkdown(const std::string& caption) const;

  /// One row of a table: a level as the runs of the table met it.
  struct Row {
    int reached = 0;  ///< runs that reached it
    int deaths = 0;   ///< runs that ended by a death in it
    int stopped = 0;  ///< runs that were still in it when they stopped
    std::map<std::string, int> killedBy;
    std::vector<int> endScores;  ///< each run's score when it left the level (completed, died or stopped)
    long long obstacles = 0;
    long long pickups = 0;
  };
  /// The rows of `table` by (loop, level), in play order.
  const std::map<std::pair<int, int>, Row>& GetRows(int table) const {
    return m_Tables[static_cast<std::size_t>(table)].rows;
  }
  int GetRunCount(int table) const { return m_Tables[static_cast<std::size_t>(table)].runs; }

 private:
  struct Table {
    std::string heading;
    int reactionDelay = 0;
    int runs = 0;
    std::map<std::pair<int, int>, Row> rows;
  };
  Row* Current();

  std::vector<Table> m_Tables;
  int m_Table = -1;
  std::pair<int, int> m_Level{0, 0};
  bool m_InLevel = false;
  unsigned long long m_FirstSeed = 0;
  unsigned long long m_LastSeed = 0;
};

}  // namespace kolva
