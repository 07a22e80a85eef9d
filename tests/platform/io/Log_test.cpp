/*
 * Sends lines to the log and checks them in a file and in a capture in memory, then checks level
 * names and the count of errors. The level and the count are shared by the process, so the last
 * test puts the level back and compares counts by difference.
 */
#include "platform/io/Log.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/io/LogCapture.hpp"
#include "testkit/TempDir.hpp"

namespace kolva::testing {
namespace {

TEST(LogTest, LinesReachTheFileAtInfoAndErrorAndDataIsNeverAFormat) {
  TempDir dir;
  const std::string path = dir.Path() + "/state/kolva/kolva.log";
  ASSERT_TRUE(Log::OpenFile(path));  // its folder is made
  LogCapture capture;
  // Were this text formatted a second time, its placeholders would be filled in or padded; it has
  // to come out unchanged.
  const std::string data = "{0} {} {:>99999} %s";
  Log::Info("Loaded {0} from '{1}'", 3, data);
  Log::Error("Broken: {0}", data);
  Log::Debug("not shown at the default level {0}", 1);

  ASSERT_EQ(capture.GetLines().size(), 2U);
  EXPECT_EQ(capture.GetLines()[0].text, "Loaded 3 from '{0} {} {:>99999} %s'");
  EXPECT_EQ(capture.GetLines()[1].level, LogLevel::Error);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("[info] Loaded 3 from '{0} {} {:>99999} %s'"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("[error] Broken: {0} {} {:>99999} %s"), std::string::npos) << text.str();
  EXPECT_EQ(text.str().find("not shown"), std::string::npos);
}

TEST(LogTest, LevelNamesParseAndUnknownOnesAreRefused) {
  LogLevel level = LogLevel::Info;
  EXPECT_TRUE(Log::ParseLevel("error", level));
  EXPECT_EQ(level, LogLevel::Error);
  EXPECT_FALSE(Log::ParseLevel("loud", level));
  // A refused name leaves the output as the previous call set it.
  EXPECT_EQ(level, LogLevel::Error);
}

// A data check fails on any error line, even when the log shows none.
TEST(LogTest, ErrorLinesAreCountedWhateverTheLevel) {
  const LogLevel level = Log::GetLevel();
  const std::uint64_t before = Log::GetErrorCount();
  Log::Info("not an error");
  Log::Error("one {0}", 1);
  Log::SetLevel(LogLevel::Off);
  Log::Error("two");
  Log::SetLevel(level);
  // The info line adds nothing; "one" and the silenced "two" add one each.
  EXPECT_EQ(Log::GetErrorCount() - before, 2u);
}

}  // namespace
}  // namespace kolva::testing
