/*
 * Drives LocalAnalytics from the outside, judging it by the JSON lines it appends to its events
 * file and by the log lines a LogCapture sees. Each test makes its own TempDir, so no events carry
 * over from one to the next. Where the file is read back, both writers have already gone out of
 * scope, so the result does not hang on when they flush.
 */
#include "platform/analytics/LocalAnalytics.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/io/LogCapture.hpp"
#include "testkit/TempDir.hpp"

namespace kolva {
namespace {

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

TEST(LocalAnalyticsTest, AppendsOneJsonLinePerEventAndNeverTheKey) {
  testing::TempDir dir;
  const std::string folder = dir.Path() + "/state/kolva";
  {
    LocalAnalytics sdk(folder);
    sdk.Init("top-secret-dev-key", "");
    sdk.SendEvent("early", {});  // before Start: kept and written at Start
    sdk.Start();
    sdk.SendEvent("race_over", {{"score", "12"}});
  }
  {
    // The second instance opens the same folder without Init and must append to what is there: two
    // lines from the first session and one from this one make the three below.
    LocalAnalytics again(folder);
    again.Start();
    again.SendEvent("world1_done", {});
  }
  const auto lines = ReadLines(folder + "/" + LocalAnalytics::EVENTS_FILE);
  ASSERT_EQ(lines.size(), 3u);
  const auto first = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(first["event"], "early");
  EXPECT_TRUE(first["values"].is_object());
  const auto second = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(second["event"], "race_over");
  EXPECT_EQ(second["values"]["score"], "12");
  const std::string time = second["time"];
  // Ten characters of date, the T, twelve of time with milliseconds and the Z make 24.
  EXPECT_EQ(time.size(), 24u);  // 2026-12-22T23:59:59.123Z
  EXPECT_EQ(time.back(), 'Z');
  EXPECT_EQ(nlohmann::json::parse(lines[2])["event"], "world1_done");
  for (const auto& line : lines) {
    EXPECT_EQ(line.find("top-secret"), std::string::npos);
  }
}

TEST(LocalAnalyticsTest, DebugModeLogsEventsAtInfoLevelOtherwiseNot) {
  testing::TempDir dir;
  LocalAnalytics sdk(dir.Path());
  sdk.Start();
  {
    LogCapture log;
    sdk.SendEvent("quiet", {});
    EXPECT_FALSE(log.Contains(LogLevel::Info, "quiet"));
  }
  sdk.SetDebug(true);
  LogCapture log;
  sdk.SendEvent("loud", {});
  sdk.WriteLog("onConversionDataFail", "no network");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "loud"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "onConversionDataFail: no network"));
}

TEST(LocalAnalyticsTest, ParsesCallbackDataIntoAStringMap) {
  testing::TempDir dir;
  LocalAnalytics sdk(dir.Path());
  const auto data = sdk.ParseCallbackData(R"({"af_status":"Organic","is_first_launch":true})");
  EXPECT_EQ(data.at("af_status"), "Organic");
  EXPECT_EQ(data.at("is_first_launch"), "true");
  EXPECT_TRUE(sdk.ParseCallbackData("not json").empty());
}

TEST(LocalAnalyticsTest, UnwritableFolderIsLoggedNotFatal) {
  testing::TempDir dir;
  const std::string blocker = dir.Path() + "/file";
  // The temporary stream closes at the end of this statement, so a plain file already stands where
  // the parent folder would have to be, and no directory can be made beneath it.
  std::ofstream(blocker) << "x";
  LocalAnalytics sdk(blocker + "/sub");
  sdk.Start();
  LogCapture log;
  sdk.SendEvent("lost", {});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot append event lost"));
}

}  // namespace
}  // namespace kolva
