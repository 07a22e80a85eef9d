#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/AppOptions.hpp"
#include "testkit/TempDir.hpp"

namespace kolva::testing {
namespace {

/// ParseCommandLine over a list of arguments (the program name is added).
ParseResult Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "kolva");
  std::vector<char*> argv;
  for (std::string& arg : args) {
    argv.push_back(arg.data());
  }
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineTest, RefusesMalformedStepsAndNamesWithExitCode2) {
  const std::vector<std::vector<std::string>> cases = {
      {"--press", "2x"},     {"--press", "-5"},      {"--press", "0"},
      {"--press", "1.5"},    {"--press", ""},        {"--press", "99999999999999999999"},
      {"--key", "2x:Space"}, {"--key", "-3:Space"},  {"--key", "0:Space"},
      {"--key", "Space"},    {"--key", "30:"},       {"--key", ":Space"},
      {"--key", "30:Spcae"}, {"--shot", "120"},      {"--shot", "120:"},
      {"--shot", "x:a.png"}, {"--shot", "-1:a.png"}, {"--frames", "2x"},
      {"--frames", "-1"},    {"--no-such-option"},   {"--input", "/no/such/script.txt"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args.size() > 1 ? args[0] + " " + args[1] : args[0]);
    const ParseResult result = Parse(args);
    EXPECT_FALSE(result.options.has_value());
    EXPECT_EQ(result.exitCode, 2);
  }
}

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
  std::ofstream(path) << "seed 42\nsize 800 600\n10 tap 0.5 0.5\n";
  const ParseResult result =
      Parse({"--seed", "5", "--windowed", "1280x720", "--input", path, "--key", "20:Up", "--shot", "15:a.png", "--shot",
             "12:b:c.png", "--record", "r.txt", "--report", "r.json"});
  ASSERT_TRUE(result.options.has_value());
  const AppOptions& o = *result.options;
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.windowed, "800x600");
  ASSERT_EQ(o.script.actions.size(), 2u);
  EXPECT_EQ(o.script.actions[0].kind, ScriptAction::Kind::Tap);
  EXPECT_EQ(o.script.actions[1].key, Key::Up);
  ASSERT_EQ(o.shots.size(), 2u);
  EXPECT_EQ(o.shots[0].step, 15u);
  EXPECT_EQ(o.shots[0].file, "a.png");
  EXPECT_EQ(o.shots[1].file, "b:c.png");
  EXPECT_EQ(o.recordFile, "r.txt");
  EXPECT_EQ(o.reportFile, "r.json");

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
