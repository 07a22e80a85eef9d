#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kolva {

/// The difficulty report (--difficulty-report): the runs the bot played,
/// summed up per loop and level in one Markdown table per kind of player
/// (the bot, and a model of a person at each skill), with each table's
/// median run length and the share of its runs that reached each loop.
///
/// The caller traces each run level by level (BeginRun, then Enter at every
/// level the run reaches, Count for what comes in it, EndLevel when the
/// level is done, Died or Stopped for the end of the run) and writes the
/// whole with ToMarkdown. A run traced elsewhere (another process) comes in
/// whole, as a RunTrace, through AddRun. Nothing here runs the game.
class DifficultyReport final {
 public:
  /// One run as it was traced.
  struct RunTrace {
    struct Level {
      int loop = 0;
      int level = 0;
      long long obstacles = 0;
      long long pickups = 0;
      int endScore = 0;
      bool left = false;  ///< completed (EndLevel); else the run ended in it
    };
    int table = 0;
    unsigned long long seed = 0;
    std::vector<Level> levels;  ///< in play order
    bool died = false;          ///< else stopped by the step budget
    std::string killedBy;
    float seconds = 0.0f;  ///< the run's length

    /// One line of text (no line break) that FromLine reads back.
    std::string ToLine() const;
    /// False when `line` is not one ToLine wrote.
    static bool FromLine(std::string_view line, RunTrace& out);
  };

  /// One table: its heading and a few words on its player ("reaction delay
  /// 0 steps"). Returns the table's index.
  int AddTable(std::string heading, std::string player);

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
  /// killed by the template `killedBy`, after `seconds`.
  void Died(int score, const std::string& killedBy, float seconds);
  /// The run stopped in the current level without a death (the step budget
  /// ran out), with `score` points, after `seconds`.
  void Stopped(int score, float seconds);

  /// Adds a whole run to its table (a run traced by BeginRun … Died or
  /// Stopped comes here by itself).
  void AddRun(const RunTrace& run);
  /// Every run added, in the order they came.
  const std::vector<RunTrace>& GetRuns() const { return m_Runs; }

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
  /// The median length of the table's runs in seconds (0 with none).
  float GetMedianSeconds(int table) const;
  /// How many of the table's runs reached loop `loop`.
  int GetRunsReachingLoop(int table, int loop) const;

 private:
  struct Table {
    std::string heading;
    std::string player;
    int runs = 0;
    std::map<std::pair<int, int>, Row> rows;
    std::vector<float> seconds;  ///< each run's length
    std::vector<int> loops;      ///< each run's last loop
  };
  void EndRun(int score, bool died, const std::string& killedBy, float seconds);

  std::vector<Table> m_Tables;
  std::vector<RunTrace> m_Runs;
  RunTrace m_Current;
  bool m_Tracing = false;
  unsigned long long m_FirstSeed = 0;
  unsigned long long m_LastSeed = 0;
};

}  // namespace kolva
