/*
 * Checks that a recorded run survives being written as text or to a file and read back, and that
 * damaged text is refused with a message naming what was expected. ADailyRun supplies the one
 * sample the tests build on, and ExpectSame compares two recordings field by field. The refusal
 * cases are made by cutting a line from the sample's good text or adding one to it.
 */
#include "flow/RunRecording.hpp"

#include <gtest/gtest.h>

#include <string>

#include "testkit/TempDir.hpp"

namespace kolva::testing {
namespace {

// The numbers fit each other, and the refusal cases lean on that: presses and in-play steps
// increase, and the end at 5400 comes after them all. `inPlay` has an odd count, so the steed
// comes in at 60, leaves at 3000, returns at 3200 and is still in play at the end. The clock has
// more digits than a stream prints by default, so a rounded one would not compare equal.
RunRecording ADailyRun() {
  RunRecording run;
  run.version = "0.2.0+abc1234";
  run.daily = CalendarDate{2025, 6, 1};
  run.seed = 346386464073491727ULL;
  run.randomState = 0x0123456789abcdefULL;
  run.clock = 52.91666698455810546875;
  run.presses = {14, 90, 93, 400};
  run.inPlay = {60, 3000, 3200};
  run.endStep = 5400;
  run.points = 1234;
  run.hash = 0xfedcba9876543210ULL;
  return run;
}

void ExpectSame(const RunRecording& a, const RunRecording& b) {
  EXPECT_EQ(a.version, b.version);
  EXPECT_EQ(a.daily, b.daily);
  EXPECT_EQ(a.seed, b.seed);
  EXPECT_EQ(a.randomState, b.randomState);
  EXPECT_EQ(a.clock, b.clock);  // exactly: the ravens bob on it
  EXPECT_EQ(a.presses, b.presses);
  EXPECT_EQ(a.inPlay, b.inPlay);
  EXPECT_EQ(a.endStep, b.endStep);
  EXPECT_EQ(a.points, b.points);
  EXPECT_EQ(a.hash, b.hash);
}

TEST(RunRecordingTest, ARunWrittenAsTextReadsBackTheSameInTheReplayFormat) {
  // The second sample covers a run with no date and a seed of zero.
  RunRecording other = ADailyRun();
  other.daily.reset();
  other.seed = 0;
  for (const RunRecording& run : {ADailyRun(), other}) {
    const std::string text = run.ToText();
    EXPECT_NE(text.find("\n14 key Space\n90 key Space\n"), std::string::npos) << text;
    RunRecording back;
    std::string error;
    ASSERT_TRUE(RunRecording::FromText(text, back, error)) << error << "\n" << text;
    ExpectSame(run, back);
  }
  EXPECT_NE(ADailyRun().ToText().find("run daily 2025-06-01\nseed 346386464073491727\n"), std::string::npos);

  const TempDir dir;
  std::string error;
  ASSERT_TRUE(ADailyRun().Save(dir.Path() + "/best.txt", error)) << error;
  RunRecording loaded;
  ASSERT_TRUE(RunRecording::Load(dir.Path() + "/best.txt", loaded, error)) << error;
  ExpectSame(ADailyRun(), loaded);
}

TEST(RunRecordingTest, ADamagedOrMissingRecordingIsRefusedSayingWhy) {
  const std::string good = ADailyRun().ToText();
  // `line` must be in the text exactly, since erase throws when find returns npos; the extra 1
  // takes its newline along.
  const auto without = [&good](const std::string& line) {
    std::string text = good;
    text.erase(text.find(line), line.size() + 1);
    return text;
  };
  // Added lines follow the good text, whose last press is at 400 and whose end is 5400. So 300
  // goes backwards, 9000 is past the end, and 500 fits in order, leaving only its key to refuse.
  const struct {
    std::string text;
    const char* says;
  } cases[] = {
      {"", "the lines version, run, random, end and hash"},
      {without("hash fedcba9876543210"), "the lines version"},
      {without("version 0.2.0+abc1234"), "the lines version"},
      {good + "300 key Space\n", "a step after the last one"},
      {good + "9000 key Space\n", "no press after the run's end"},
      {good + "500 key Return\n", "a step after the last one and 'key Space'"},
      {good + "run daily 2025-13-01\n", "a date YYYY-MM-DD"},
      {good + "hash xyz\n", "a press ('14 key Space') or one of"},
      {good + "clock -1\n", "a press ('14 key Space') or one of"},
      {good + "play 90 80\n", "the steps the steed came into play and left it, increasing"},
      {good.substr(0, good.size() / 2) + "\x01\x02\n", "expected"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    RunRecording out;
    std::string error;
    EXPECT_FALSE(RunRecording::FromText(c.text, out, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  const TempDir dir;
  RunRecording out;
  std::string error;
  EXPECT_FALSE(RunRecording::Load(dir.Path() + "/none.txt", out, error));
  EXPECT_EQ(error, "there is no such file");
}

}  // namespace
}  // namespace kolva::testing
