/*
 * Feeds hand-made runs into a difficulty report and checks the sums, medians and Markdown rows
 * that come out. A run is told in order: BeginRun names its table and seed, Enter opens a level,
 * Count and EndLevel fill it, and Died or Stopped closes the run. The second test sends a finished
 * run through its one-line text form into another report, which must then print the same.
 */
#include "devtools/DifficultyReport.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kolva::testing {
namespace {

TEST(DifficultyReportTest, SumsTheRunsLevelByLevel) {
  DifficultyReport report;
  const int table = report.AddTable("The bot", "reaction delay 0 steps");
  // Three runs: one dies in level 1, one in level 2, one is still in level 2
  // when it stops.
  report.BeginRun(table, 7);
  report.Enter(1, 1);
  report.Count(3, 2);
  report.Died(12, "Fence", 20.0f);
  report.BeginRun(table, 8);
  report.Enter(1, 1);
  report.Count(4, 1);
  report.EndLevel(40);
  report.Enter(1, 2);
  report.Count(2, 0);
  report.Died(47, "Raven", 70.5f);
  report.BeginRun(table, 9);
  report.Enter(1, 1);
  report.Enter(1, 1);  // the same level again counts once
  report.EndLevel(30);
  report.Enter(1, 2);
  report.Stopped(50, 90.0f);

  const auto& rows = report.GetRows(table);
  ASSERT_EQ(rows.size(), 2u);
  // Level 1 ends with the scores 12, 40 and 30, whose median 30 appears in the text below. Its
  // obstacles are 3 + 4 and its pickups 2 + 1; the third run counted none.
  const DifficultyReport::Row& first = rows.at({1, 1});
  EXPECT_EQ(first.reached, 3);
  EXPECT_EQ(first.deaths, 1);
  EXPECT_EQ(first.killedBy.at("Fence"), 1);
  EXPECT_EQ(first.obstacles, 7);
  EXPECT_EQ(first.pickups, 3);
  const DifficultyReport::Row& second = rows.at({1, 2});
  EXPECT_EQ(second.reached, 2);
  EXPECT_EQ(second.deaths + second.stopped, 2);
  // Runs that reached a level = its deaths + runs still in it + the next level's.
  EXPECT_EQ(first.reached, first.deaths + first.stopped + second.reached);

  const std::string text = report.ToMarkdown("caption");
  EXPECT_NE(text.find("| 1 | 1 | 3 | 1 | Fence 1 | 0 | 30 | 7 | 3 |"), std::string::npos) << text;
  // The two runs in level 2 end with 47 and 50, an even number of scores, so the median is their
  // mean, 48.5.
  EXPECT_NE(text.find("| 1 | 2 | 2 | 1 | Raven 1 | 1 | 48.5 | 2 | 0 |"), std::string::npos) << text;
  // The total counts runs and not level visits: 3 reached, not 3 + 2. Its score cell stays empty.
  EXPECT_NE(text.find("| all | | 3 | 2 | Fence 1, Raven 1 | 1 | | 9 | 3 |"), std::string::npos) << text;
  EXPECT_NE(text.find("seeds 7 to 9"), std::string::npos) << text;
  // The runs' lengths and how far they got.
  EXPECT_FLOAT_EQ(report.GetMedianSeconds(table), 70.5f);
  EXPECT_NE(text.find("Median run: 70.5 s."), std::string::npos) << text;
  EXPECT_EQ(report.GetRunsReachingLoop(table, 1), 3);
  EXPECT_EQ(report.GetRunsReachingLoop(table, 2), 0);
  EXPECT_NE(text.find("| 1 | 3 | 100 % |\n| 2 | 0 | 0 % |"), std::string::npos) << text;
}

TEST(DifficultyReportTest, ARunTracedElsewhereComesBackWholeFromItsLine) {
  DifficultyReport here;
  const int table = here.AddTable("A player", "a person");
  here.BeginRun(table, 42);
  here.Enter(1, 1);
  here.Count(5, 2);
  here.EndLevel(61);
  here.Enter(2, 1);
  here.Count(1, 0);
  here.Died(70, "FenceTall", 250.25f);
  ASSERT_EQ(here.GetRuns().size(), 1u);
  const std::string line = here.GetRuns().front().ToLine();
  EXPECT_EQ(line.find('\n'), std::string::npos);

  DifficultyReport::RunTrace back;
  ASSERT_TRUE(DifficultyReport::RunTrace::FromLine(line, back));
  DifficultyReport there;
  there.AddTable("A player", "a person");
  // AddRun is given no table, so this report needs the same table added first; the index from the
  // other report is also used to read it below.
  there.AddRun(back);
  EXPECT_EQ(there.ToMarkdown("c"), here.ToMarkdown("c"));
  EXPECT_EQ(there.GetRunsReachingLoop(table, 2), 1);
  // An empty line, a lone keyword, a line that breaks off, a wrong first word and words left over
  // at the end must all be refused.
  for (const char* bad :
       {"", "run", "run 0 42 1 250250 Fence 2 1 1 5 2 61 1", "walk 0 1 0 0 - 0", "run 0 42 1 250250 Fence 0 extra"}) {
    EXPECT_FALSE(DifficultyReport::RunTrace::FromLine(bad, back)) << bad;
  }
}

}  // namespace
}  // namespace kolva::testing
