#include "devtools/AutoplayBot.hpp"

#include <gtest/gtest.h>

#include <string>

#include "app/DifficultyRun.hpp"
#include "app/HeadlessGame.hpp"
#include "app/PlaytestSession.hpp"
#include "core/RunJournal.hpp"
#include "devtools/DifficultyReport.hpp"
#include "platform/engine/Engine.hpp"
#include "testkit/TempDir.hpp"

namespace kolva::testing {
namespace {

/// Plays the game from its start with the bot and `seed`; true once the
/// run reaches level 2, false when the steed dies first (or the run never
/// gets there).
bool ClearsLevelOne(std::uint64_t seed, const std::string& prefsDir) {
  AppOptions options;
  options.headless = true;
  options.autoplay = true;
  options.seed = seed;
  options.prefsDir = prefsDir;
  const std::unique_ptr<HeadlessGame> game = HeadlessGame::Start(options, KOLVA_TEST_DATA_DIR);
  if (game == nullptr) {
    ADD_FAILURE() << "the game does not start";
    return false;
  }
  Engine& engine = game->GetEngine();
  const RunJournal& journal = engine.GetSystem<RunJournal>();
  const AutoplayBot& bot = *game->GetSession().GetBot();
  // The splash, the title, level 1 (at most two minutes) and the change of level.
  for (int i = 0; i < 3 * 60 * 60; ++i) {
    engine.Step();
    RunSnapshot run;
    if (journal.TakeSnapshot(run) && (run.Level > 1 || run.Loop > 1)) {
      return bot.GetCounters().deaths == 0;
    }
    if (bot.GetCounters().deaths > 0) {
      return false;
    }
  }
  ADD_FAILURE() << "seed " << seed << ": the run never left level 1";
  return false;
}

TEST(AutoplayBotTest, CompletesLevelOneOfLoopOneWithNineSeedsOfTen) {
  const TempDir home;
  int completed = 0;
  std::string failed;
  for (std::uint64_t seed = 1; seed <= 10; ++seed) {
    if (ClearsLevelOne(seed, home.Path() + "/prefs")) {
      ++completed;
    } else {
      failed += " " + std::to_string(seed);
    }
  }
  EXPECT_GE(completed, 9) << "the steed did not clear level 1 with seeds" << failed;
}

TEST(AutoplayBotTest, AShortDifficultyReportsRowsAddUpAndDoNotDependOnItsProcesses) {
  const TempDir home;
  AppOptions options;
  options.runs = 2;
  options.seed = 21;
  options.frames = 4000;  // a run stops after it (a level and more) unless it dies first
  options.autoplayDelay = 0;
  options.prefsDir = home.Path() + "/prefs";
  options.jobs = 1;
  DifficultyReport report;
  ASSERT_TRUE(PlayDifficultyRuns(options, KOLVA_TEST_DATA_DIR, report));
  for (int table = 0; table < 5; ++table) {
    SCOPED_TRACE(table);
    EXPECT_EQ(report.GetRunCount(table), 2);
    const auto& rows = report.GetRows(table);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.begin()->first, std::make_pair(1, 1));
    EXPECT_EQ(rows.begin()->second.reached, 2);
    int ended = 0;
    for (auto it = rows.begin(); it != rows.end(); ++it) {
      const DifficultyReport::Row& row = it->second;
      const auto next = std::next(it);
      const int onwards = next != rows.end() ? next->second.reached : 0;
      EXPECT_EQ(row.reached, row.deaths + row.stopped + onwards) << it->first.first << "-" << it->first.second;
      EXPECT_EQ(static_cast<int>(row.endScores.size()), row.reached);
      EXPECT_GT(row.obstacles, 0);
      ended += row.deaths + row.stopped;
    }
    EXPECT_EQ(ended, 2);
    EXPECT_GT(report.GetMedianSeconds(table), 0.0f);
    EXPECT_LE(report.GetMedianSeconds(table), 4000 / 60.0f);
  }
  // The same runs shared among three processes make the same report.
  options.jobs = 3;
  DifficultyReport shared;
  ASSERT_TRUE(PlayDifficultyRuns(options, KOLVA_TEST_DATA_DIR, shared));
  EXPECT_EQ(shared.ToMarkdown("c"), report.ToMarkdown("c"));
}

}  // namespace
}  // namespace kolva::testing
