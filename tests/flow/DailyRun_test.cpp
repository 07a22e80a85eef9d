/*
 * Checks the seed of a day's run, the calendar arithmetic under it and the list of best scores
 * kept per day. Seeds and dates are tested as plain functions, while the scores go through a
 * settings service over a preference store in a temporary directory. The list is one setting of
 * "date:score" entries, newest first, which Record rewrites when a day's best is beaten and BestOf
 * reads.
 */
#include "flow/DailyRun.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/io/LogCapture.hpp"
#include "platform/io/PreferenceStore.hpp"
#include "services/PlatformManager.hpp"
#include "services/SettingsManager.hpp"
#include "support/EngineFixture.hpp"
#include "testkit/TempDir.hpp"

namespace kolva::testing {
namespace {

TEST(DailyRunTest, ADaysSeedIsTheSameOnEveryMachineAndEveryDayHasItsOwn) {
  // FNV-1a of the words and the date: these figures hold on any machine,
  // in any time zone, with any compiler.
  EXPECT_EQ(DailyRun::SeedFor({2025, 6, 1}), 346386464073491727ULL);
  EXPECT_EQ(DailyRun::SeedFor({2025, 6, 2}), 346387563585119938ULL);
  EXPECT_EQ(DailyRun::SeedFor({2026, 1, 1}), 7244202711925922393ULL);
  std::vector<std::uint64_t> seeds;
  // Walks day numbers instead of dates, so month ends need no care; 2025 gives 365 seeds.
  for (long day = CalendarDate{2025, 1, 1}.ToDays(); day < CalendarDate{2026, 1, 1}.ToDays(); ++day) {
    seeds.push_back(DailyRun::SeedFor(CalendarDate::FromDays(day)));
  }
  // adjacent_find compares neighbours, so equal seeds have to be sorted next to each other first.
  std::sort(seeds.begin(), seeds.end());
  EXPECT_EQ(std::adjacent_find(seeds.begin(), seeds.end()), seeds.end()) << "two days of 2025 share a seed";
}

TEST(DailyRunTest, DatesReadAndCountAsTheCalendarDoes) {
  CalendarDate date;
  ASSERT_TRUE(CalendarDate::Parse("2024-02-29", date));
  EXPECT_EQ(date, (CalendarDate{2024, 2, 29}));
  // 2024 is a leap year, so the day after 29 February is 1 March; the same day in 2023 is refused
  // below.
  EXPECT_EQ(CalendarDate::FromDays(date.ToDays() + 1), (CalendarDate{2024, 3, 1}));
  EXPECT_EQ((CalendarDate{1970, 1, 1}).ToDays(), 0);
  // Thirty years of 365 days and 7 leap days make 10957, and January and February 2000 add 31 + 29
  // = 60.
  EXPECT_EQ((CalendarDate{2000, 3, 1}).ToDays(), 11017);
  EXPECT_EQ((CalendarDate{2025, 12, 31}).ToString(), "2025-12-31");
  // Several of these are ten characters long like a good date, so length alone does not decide:
  // the separators, the digits and the range of month and day count too.
  for (const char* bad : {"2023-02-29", "2025-13-01", "2025-00-10", "2025-6-1", "2025/06/01", "", "20250601xx"}) {
    EXPECT_FALSE(CalendarDate::Parse(bad, date)) << bad;
  }
}

class DailyScoresTest : public EngineFixture {
 protected:
  // The base set-up comes first because the scene must exist before objects are made in it; the
  // platform is initialised before the settings that hold a handle to it.
  void SetUp() override {
    EngineFixture::SetUp();
    GameObject& root = GetScene().CreateObject("Game");
    auto& platform = root.AddComponent<PlatformManager>(std::make_unique<PreferenceStore>(dir.Path()));
    settings = &root.AddComponent<SettingsManager>(Handle<PlatformManager>(platform),
                                                   std::vector<DefaultSettingEntry>{{DailyRun::SCORES_KEY, ""}});
    platform.Init();
    settings->Init();
  }

  TempDir dir;
  // Points to the component on the root, which the scene owns; set anew in SetUp.
  SettingsManager* settings = nullptr;
};

TEST_F(DailyScoresTest, EachDayKeepsItsBestForThirtyDays) {
  const CalendarDate first{2025, 6, 1};
  EXPECT_EQ(DailyRun::BestOf(*settings, first), 0);
  EXPECT_TRUE(DailyRun::Record(*settings, first, 120));
  EXPECT_FALSE(DailyRun::Record(*settings, first, 80));   // not the day's best
  EXPECT_FALSE(DailyRun::Record(*settings, first, 120));  // an equal one neither
  EXPECT_EQ(DailyRun::BestOf(*settings, first), 120);
  // Each of the next days has its own best; the first is kept 30 days.
  for (long day = 1; day < DailyRun::DAYS_KEPT; ++day) {
    // Day 1 scores 1 and day 29 scores 29, so with the first day's 120 the list holds exactly
    // DAYS_KEPT entries.
    EXPECT_TRUE(DailyRun::Record(*settings, CalendarDate::FromDays(first.ToDays() + day), static_cast<int>(day)));
  }
  EXPECT_EQ(DailyRun::BestOf(*settings, first), 120);
  EXPECT_EQ(DailyRun::Parse(settings->LoadSetting(DailyRun::SCORES_KEY)).size(),
            static_cast<std::size_t>(DailyRun::DAYS_KEPT));
  // The 31st day lets the first go.
  const CalendarDate later = CalendarDate::FromDays(first.ToDays() + DailyRun::DAYS_KEPT);
  EXPECT_TRUE(DailyRun::Record(*settings, later, 5));
  EXPECT_EQ(DailyRun::BestOf(*settings, first), 0);
  EXPECT_EQ(DailyRun::BestOf(*settings, later), 5);
  // rfind from position 0 tests how the text starts: newest day first, 30 June with its 29 right
  // after 1 July.
  EXPECT_EQ(settings->LoadSetting(DailyRun::SCORES_KEY).rfind("2025-07-01:5,2025-06-30:29,", 0), 0u);
}

TEST_F(DailyScoresTest, AHandEditedEntryIsSkippedWithOneLineAndTheOthersKept) {
  settings->SaveSetting(DailyRun::SCORES_KEY, "2025-06-01:120,yesterday:50,2025-06-02:-4,2025-05-31:7");
  LogCapture log;
  // The wanted day is the first entry, yet both bad ones are reported: the whole list is read
  // before the day is looked up.
  EXPECT_EQ(DailyRun::BestOf(*settings, {2025, 6, 1}), 120);
  EXPECT_EQ(log.At(LogLevel::Error).size(), 2u);  // one line each for the two bad entries
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'yesterday:50'"));
  // The next best stored writes the good ones back, and only them.
  EXPECT_TRUE(DailyRun::Record(*settings, {2025, 6, 2}, 30));
  // Drops the lines logged so far, so the empty log at the end speaks for the rewritten list
  // alone.
  log.Clear();
  EXPECT_EQ(DailyRun::BestOf(*settings, {2025, 5, 31}), 7);
  EXPECT_EQ(settings->LoadSetting(DailyRun::SCORES_KEY), "2025-06-02:30,2025-06-01:120,2025-05-31:7");
  EXPECT_TRUE(log.At(LogLevel::Error).empty());
}

}  // namespace
}  // namespace kolva::testing
