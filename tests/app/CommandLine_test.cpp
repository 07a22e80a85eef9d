/*
 * Feeds argument lists to ParseCommandLine and checks the ParseResult that comes back. Every test
 * goes through Parse, which builds an argv in memory, so no process is started. A refused command
 * line and a request such as --help both leave the options empty; the exit code tells them apart,
 * 2 for the first and 0 for the second. Where the printed text matters, the call runs between a
 * capture of stderr or stdout and its end. Scripts for --input are written to a TempDir first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppOptions.hpp"
#include "testkit/TempDir.hpp"

namespace kolva::testing {
namespace {

/// ParseCommandLine over a list of arguments (the program name is added).
ParseResult Parse(std::vector<std::string> args) {
  // Inserted before any pointer is taken, because the insertion moves the strings and a short
  // string keeps its characters inside itself.
  args.insert(args.begin(), "kolva");
  std::vector<char*> argv;
  argv.reserve(args.size());
  // By reference: argv must point into the strings of `args`, which live until the parser returns.
  // Pointers into loop copies would dangle.
  for (std::string& arg : args) {
    argv.push_back(arg.data());
  }
  // There is no null pointer after the last argument, unlike in main's argv, so the parser has to
  // go by the count.
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Holds for unknown options, missing values and unreadable files as well as for bad numbers: no
// options come back and the exit code is 2.
TEST(CommandLineTest, EveryMalformedArgumentExitsWith2AndOneLineSayingWhatWasExpected) {
  struct Case {
    std::vector<std::string> args;
    const char* says;  ///< a part of the one line on stderr
  };
  // Several values sit just past a limit: 2147483648 is one more than --frames takes, and
  // 18446744073709551616 one more than fits in 64 bits. The safe-area cases depend on the output
  // size, 1280x720 unless --windowed says otherwise: margins of 400 above and below need 800 of
  // 720 pixels, and 400 left and right on a width of 800 leave exactly 0, which is refused too.
  const std::vector<Case> cases = {
      {{"--press", "2x"}, "--press expects a step number, 1 or more (for example 30), got '2x'"},
      {{"--press", "-5"}, "got '-5'"},
      {{"--press", "0"}, "got '0'"},
      {{"--press", "1.5"}, "got '1.5'"},
      {{"--press", ""}, "--press expects a step number"},
      {{"--press", "99999999999999999999"}, "--press expects a step number"},
      {{"--key", "2x:Space"}, "--key expects STEP:KEY"},
      {{"--key", "-3:Space"}, "--key expects STEP:KEY"},
      {{"--key", "0:Space"}, "--key expects STEP:KEY"},
      {{"--key", "Space"}, "--key expects STEP:KEY"},
      {{"--key", "30:"}, "--key expects STEP:KEY"},
      {{"--key", ":Space"}, "--key expects STEP:KEY"},
      {{"--key", "30:Spcae"}, "'Spcae' is not a key name"},
      {{"--shot", "120"}, "--shot expects STEP:FILE"},
      {{"--shot", "120:"}, "--shot expects STEP:FILE"},
      {{"--shot", "x:a.png"}, "--shot expects STEP:FILE"},
      {{"--shot", "-1:a.png"}, "--shot expects STEP:FILE"},
      {{"--frames", "2x"}, "--frames expects a number of steps, a whole number from 0 to 2147483647"},
      {{"--frames", "-1"}, "got '-1'"},
      {{"--frames", "1e3"},
       "--frames expects a number of steps, a whole number from 0 to 2147483647 (for example 600), "
       "got '1e3'"},
      {{"--frames", "2147483648"}, "got '2147483648'"},
      {{"--frames", "+5"}, "got '+5'"},
      {{"--frames"}, "--frames"},
      {{"--seed", "-1"}, "--seed expects a whole number from 0 to 18446744073709551615, got '-1'"},
      {{"--seed", "18446744073709551616"}, "got '18446744073709551616'"},
      {{"--seed", "0x10"}, "got '0x10'"},
      {{"--world", "0"}, "--world expects a level of the cycle, a whole number, 1 or more, got '0'"},
      {{"--world", "-2"}, "got '-2'"},
      {{"--loop", "0"}, "--loop expects a whole number, 1 or more, got '0'"},
      {{"--runs", "0"}, "--runs expects a whole number, 1 or more, got '0'"},
      {{"--autoplay-delay", "61"}, "--autoplay-delay expects a whole number from 0 to 60, got '61'"},
      {{"--log-level", "loud"}, "--log-level expects debug, info, error or off, got 'loud'"},
      {{"--log-level", ""}, "--log-level expects debug, info, error or off, got ''"},
      {{"--show-panel", ""}, "--show-panel expects a panel's name"},
      {{"--data", ""}, "--data expects the folder of the game's data"},
      {{"--show-panel", "Nope"}, "--show-panel expects a panel's name: Options, Gameplay or HoursLater, got 'Nope'"},
      {{"--windowed", "abc"},
       "--windowed expects a size WxH from 1x1 to 16384x16384 (for example 1280x720), got 'abc'"},
      {{"--windowed", "0x720"}, "got '0x720'"},
      {{"--windowed", "1280x"}, "got '1280x'"},
      {{"--safe-area", "1,2,3"}, "--safe-area expects four margins L,T,R,B in pixels, 0 or more"},
      {{"--safe-area", "-1,0,0,0"}, "--safe-area expects four margins"},
      {{"--safe-area", "nan,0,0,0"}, "--safe-area expects four margins"},
      {{"--safe-area", "1e30,0,0,0"}, "--safe-area '1e30,0,0,0' leaves no room on a 1280x720 output"},
      {{"--safe-area", "0,400,0,400"}, "leaves no room on a 1280x720 output"},
      {{"--windowed", "800x600", "--safe-area", "400,0,400,0"}, "leaves no room on a 800x600 output"},
      {{"--data", "/no/such/folder"}, "--data expects the folder of the game's data, and '/no/such/folder' is not"},
      {{"--no-such-option"}, "--no-such-option"},
      {{"stray"}, "stray"},
      {{"--input", "/no/such/script.txt"}, "/no/such/script.txt"},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (const std::string& arg : c.args) {
      trace += arg + " ";
    }
    // Names the arguments in a failure, since all cases share the expectations below.
    SCOPED_TRACE(trace);
    ::testing::internal::CaptureStderr();
    // Only the parser runs under the capture; it ends before the expectations.
    const ParseResult result = Parse(c.args);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(result.options.has_value());
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    // Exactly one line break: a message printed twice, or followed by the usage text, fails here
    // even if the fragment was found.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  }
}

TEST(CommandLineTest, AnOptionOfOneValueGivenTwiceTakesTheLastAndRepeatableOnesKeepAll) {
  // The values are also accepted limits: the seed is the largest 64-bit number, and the margins
  // take 40 + 20 of 360 pixels in height, leaving 300.
  const ParseResult result =
      Parse({"--frames", "10", "--frames", "20", "--seed", "18446744073709551615", "--shot", "1:a.png", "--shot",
             "2:b.png", "--windowed", "640x360", "--safe-area", "0,40,0,20"});
  // Stops the test here, as reading an empty optional below would be undefined.
  ASSERT_TRUE(result.options.has_value());
  EXPECT_EQ(result.options->frames, 20);
  EXPECT_EQ(result.options->seed, 18446744073709551615u);
  EXPECT_EQ(result.options->shots.size(), 2u);
  EXPECT_EQ(result.options->windowed, "640x360");
}

TEST(CommandLineTest, HelpFitsAnEightyColumnTerminalAndNamesTheFormsOfValues) {
  ::testing::internal::CaptureStdout();
  const ParseResult result = Parse({"--help"});
  const std::string help = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(result.exitCode, 0);
  std::size_t start = 0;
  while (start < help.size()) {
    // The last line may lack a line break; find then gives npos, which min cuts to the length of
    // the text, and the next start lies past the end and stops the loop.
    const std::size_t end = std::min(help.find('\n', start), help.size());
    // Counts bytes without the line break, so exactly 80 still passes.
    EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
    start = end + 1;
  }
  for (const char* form : {"--windowed WxH", "--safe-area L,T,R,B", "--shot STEP:FILE", "--key STEP:KEY",
                           "top-left corner", "--prefs-dir DIR", "Exit status"}) {
    EXPECT_NE(help.find(form), std::string::npos) << form;
  }
}

// The script lists the presses first and then the keys, each group in the order given, not sorted
// by step: steps 30, 40, 41, 50 on the command line become 30, 50, 40, 41. Key names may be lower
// case, and "return" means Key::Enter.
TEST(CommandLineTest, PressesAndKeysAreShortFormsOfScriptLines) {
  const ParseResult result = Parse({"--press", "30", "--key", "40:Space", "--key", "41:return", "--press", "50"});
  ASSERT_TRUE(result.options.has_value());
  const auto& actions = result.options->script.actions;
  ASSERT_EQ(actions.size(), 4u);
  EXPECT_EQ(actions[0].kind, ScriptAction::Kind::Tap);
  EXPECT_EQ(actions[0].step, 30u);
  EXPECT_EQ(actions[0].x, 0.0);
  EXPECT_EQ(actions[1].step, 50u);
  EXPECT_EQ(actions[2].kind, ScriptAction::Kind::Key);
  EXPECT_EQ(actions[2].key, Key::Space);
  EXPECT_EQ(actions[3].key, Key::Enter);
}

TEST(CommandLineTest, ReadsTheScriptWhoseSeedAndSizeWinAndAppendsTheShortForms) {
  const TempDir dir;
  const std::string path = dir.Path() + "/run.txt";
  // The temporary stream closes at the end of this statement, so the whole script is on disk
  // before Parse opens it.
  std::ofstream(path) << "seed 42\nsize 800 600\n10 tap 0.5 0.5\n";
  const ParseResult result =
      Parse({"--seed", "5", "--windowed", "1280x720", "--input", path, "--key", "20:Up", "--shot", "15:a.png", "--shot",
             "12:b:c.png", "--record", "r.txt", "--report", "r.json"});
  ASSERT_TRUE(result.options.has_value());
  const AppOptions& o = *result.options;
  // The script wins although --seed and --windowed are given as well: 42 over 5, and 800x600 over
  // 1280x720.
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.windowed, "800x600");
  // The tap from the script comes first, then the key from --key.
  ASSERT_EQ(o.script.actions.size(), 2u);
  EXPECT_EQ(o.script.actions[0].kind, ScriptAction::Kind::Tap);
  EXPECT_EQ(o.script.actions[1].key, Key::Up);
  ASSERT_EQ(o.shots.size(), 2u);
  // Shots keep their order on the command line, so step 15 stays before step 12.
  EXPECT_EQ(o.shots[0].step, 15u);
  EXPECT_EQ(o.shots[0].file, "a.png");
  // Only the first colon separates, so "12:b:c.png" is step 12 and a file name with a colon in it.
  EXPECT_EQ(o.shots[1].file, "b:c.png");
  EXPECT_EQ(o.recordFile, "r.txt");
  EXPECT_EQ(o.reportFile, "r.json");

  // Opening the file again empties it, so the earlier lines are gone. One unknown key name refuses
  // the whole script, though its first line is good.
  std::ofstream(path) << "10 tap 0.5 0.5\n11 key Nope\n";
  const ParseResult bad = Parse({"--input", path});
  EXPECT_FALSE(bad.options.has_value());
  EXPECT_EQ(bad.exitCode, 2);
}

TEST(CommandLineTest, HelpAndVersionExitWithoutAnError) {
  for (const char* flag : {"--help", "--version"}) {
    SCOPED_TRACE(flag);
    const ParseResult result = Parse({flag});
    EXPECT_FALSE(result.options.has_value());
    EXPECT_EQ(result.exitCode, 0);
  }
}

}  // namespace
}  // namespace kolva::testing
