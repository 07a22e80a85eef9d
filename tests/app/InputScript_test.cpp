/*
 * Checks both directions of the input script's text format: parsing or loading text into an
 * InputScript, and formatting actions or a learnt mask back into lines. Small builders make the
 * expected ScriptAction values, which are compared with what Parse delivers. Refusals are tested
 * through the return value and through an error that starts with the file name and, for a bad
 * line, its number. The written forms are tested by parsing them again, so the writer and the
 * parser have to change together.
 */
#include "app/InputScript.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "testkit/TempDir.hpp"

namespace kolva::testing {
namespace {

using Kind = ScriptAction::Kind;

// Sets only the fields a pointer action uses; the rest keep their defaults. x and y are fractions
// of the output, from 0 to 1.
ScriptAction Pointer(std::uint64_t step, Kind kind, double x, double y) {
  ScriptAction a;
  a.step = step;
  a.kind = kind;
  a.x = x;
  a.y = y;
  return a;
}
ScriptAction KeyPress(std::uint64_t step, Key key) {
  ScriptAction a;
  a.step = step;
  a.kind = Kind::Key;
  a.key = key;
  return a;
}
ScriptAction PadPress(std::uint64_t step, GamepadButton button) {
  ScriptAction a;
  a.step = step;
  a.kind = Kind::Pad;
  a.button = button;
  return a;
}
ScriptAction Focus(std::uint64_t step, bool focus) {
  ScriptAction a;
  a.step = step;
  a.kind = Kind::Focus;
  a.focus = focus;
  return a;
}

// The text also mixes in a carriage return, tabs, a comment after a value and a last line without
// a line break. Key, pad and focus names need not match in case, as 'return' and 'Gained' show,
// and Return and Enter are one key. Both bounds, 0 and 1, are valid fractions.
TEST(InputScriptTest, ReadsEveryKindOfLineInOrderSkippingCommentsAndBlankLines) {
  const char* text =
      "# a run\r\n"
      "seed 42              # the seed\n"
      "\n"
      "size 800 600\n"
      "date 2025-06-01\n"
      "120 tap 0.50 0.62\n"
      "   \t\n"
      "130\tdown 0 1\n"
      "150 up 1 0.25\n"
      "300 key Space\n"
      "301 key return\n"
      "302 key Enter\n"
      "303 key `\n"
      "304 key F12\n"
      "305 key 7\n"
      "400 pad A\n"
      "401 pad start\n"
      "402 pad Left\n"
      "500 focus lost\n"
      "501 focus Gained";
  InputScript script;
  std::string error;
  ASSERT_TRUE(InputScript::Parse(text, "run.txt", script, error)) << error;
  EXPECT_EQ(script.seed, 42u);
  EXPECT_EQ(script.size, std::make_pair(800, 600));
  EXPECT_EQ(script.date, (CalendarDate{2025, 6, 1}));
  const std::vector<ScriptAction> expected = {
      Pointer(120, Kind::Tap, 0.5, 0.62),
      Pointer(130, Kind::PointerDown, 0.0, 1.0),
      Pointer(150, Kind::PointerUp, 1.0, 0.25),
      KeyPress(300, Key::Space),
      KeyPress(301, Key::Enter),
      KeyPress(302, Key::Enter),
      KeyPress(303, Key::Backquote),
      KeyPress(304, Key::F12),
      KeyPress(305, Key::Num7),
      PadPress(400, GamepadButton::South),
      PadPress(401, GamepadButton::Start),
      PadPress(402, GamepadButton::DpadLeft),
      Focus(500, false),
      Focus(501, true),
  };
  EXPECT_EQ(script.actions, expected);
}

// Each message is a piece the error must contain, so short ones check just the part that matters.
// The rows probe the edges: 18446744073709551616 is one more than 64 bits hold, 'nan' and 'inf'
// are numbers to many parsers but no fractions, and February 30 has the right shape but is no
// date. Action words are matched by case, so 'TAP' is refused, and 'all' cannot be combined with a
// tip name.
TEST(InputScriptTest, RefusesAMalformedLineNamingTheFileTheLineAndWhatWasExpected) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"2x tap 0.5 0.5",
       "expected a step number (1 or more), 'seed', 'size', 'date' or 'learnt' at the start of the line, got '2x'"},
      {"-3 key Space",
       "expected a step number (1 or more), 'seed', 'size', 'date' or 'learnt' at the start of the line, got '-3'"},
      {"0 key Space",
       "expected a step number (1 or more), 'seed', 'size', 'date' or 'learnt' at the start of the line, got '0'"},
      {"99999999999999999999 key Space", "expected a step number"},
      {"1.5 key Space", "expected a step number"},
      {"120", "expected an action after the step: tap, down, up, key, pad or focus"},
      {"120 jump", "expected an action after the step: tap, down, up, key, pad or focus, got 'jump'"},
      {"120 TAP 0.5 0.5", "got 'TAP'"},
      {"120 tap 0.5", "expected x and y as fractions of the output from 0 to 1 after 'tap'"},
      {"120 tap 1.5 0.5", "expected x and y as fractions of the output from 0 to 1 after 'tap'"},
      {"120 down -0.1 0.5", "expected x and y as fractions of the output from 0 to 1 after 'down'"},
      {"120 up 0.5 nan", "expected x and y as fractions"},
      {"120 tap 0.5 inf", "expected x and y as fractions"},
      {"120 tap 0.5x 0.5", "expected x and y as fractions"},
      {"120 tap 0.5 0.5 0.5", "expected the end of the line after x and y, got '0.5'"},
      {"120 key", "expected a key name after 'key'"},
      {"120 key Spcae",
       "expected a key name after 'key' (Space, Return, Escape, Up, Down, Left, Right, F1 ...), got "
       "'Spcae'"},
      {"120 key Unknown", "got 'Unknown'"},
      {"120 key Space Space", "expected the end of the line after the key, got 'Space'"},
      {"120 pad", "expected a pad button after 'pad'"},
      {"120 pad Z", "got 'Z'"},
      {"120 focus", "expected 'lost' or 'gained' after 'focus'"},
      {"120 focus maybe", "expected 'lost' or 'gained' after 'focus', got 'maybe'"},
      {"seed", "expected a seed after 'seed'"},
      {"seed -1", "expected a seed after 'seed' (a whole number from 0 to 18446744073709551615), got '-1'"},
      {"seed 18446744073709551616", "expected a seed"},
      {"seed 4 2", "expected the end of the line after the seed, got '2'"},
      {"size 1280", "expected a width and a height in pixels (1 to 16384) after 'size'"},
      {"size 0 720", "expected a width and a height in pixels"},
      {"size 1280x720", "expected a width and a height in pixels"},
      {"date", "expected a date after 'date' as YYYY-MM-DD (2025-06-01)"},
      {"date 2025-02-30", "expected a date after 'date' as YYYY-MM-DD"},
      {"date 25-06-01", "expected a date after 'date' as YYYY-MM-DD"},
      {"date 2025-06-01 2025-06-02", "expected the end of the line after the date, got '2025-06-02'"},
      {"learnt", "expected all, none or the names of tips (jump doublejump glitch bar carrot) after 'learnt'"},
      {"learnt jump flip", "got 'flip'"},
      {"learnt all jump", "got 'all'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The bad line comes third, after a good one and a comment.
    const std::string text = std::string("10 key Space\n# fine so far\n") + c.line + "\n20 key Space\n";
    InputScript script;
    // A value that no case contains, so a parser that stores a seed before it refuses the line
    // would be noticed.
    script.seed = 7;
    std::string error;
    EXPECT_FALSE(InputScript::Parse(text, "runs/bad.txt", script, error));
    EXPECT_EQ(error.rfind("runs/bad.txt:3: expected", 0), 0u) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(script.seed, 7u) << "a refused script leaves the output alone";
  }
}

// The error names the repeated line, not the first one. The key line between the two sizes shows
// that they need not be adjacent to be caught.
TEST(InputScriptTest, RefusesASecondSeedOrSizeLine) {
  InputScript script;
  std::string error;
  EXPECT_FALSE(InputScript::Parse("seed 1\nseed 2\n", "s", script, error));
  EXPECT_EQ(error, "s:2: expected one seed line only");
  EXPECT_FALSE(InputScript::Parse("size 1 1\n5 key A\nsize 2 2\n", "s", script, error));
  EXPECT_EQ(error, "s:3: expected one size line only");
}

// The values are picked to lose digits easily: 1.0 / 3.0 and 350.0 / 720.0 have no exact form as a
// double, and 316.8f widens to a double slightly off 316.8. 18446744073709551615 is the largest
// step a 64-bit count holds.
TEST(InputScriptTest, AWrittenLineReadsBackAsTheSameAction) {
  // Positions that are no short decimals must survive the trip exactly: a
  // recording replays the very pixel that was pressed.
  const std::vector<ScriptAction> actions = {
      Pointer(1, Kind::Tap, 333.0 / 1280.0, 350.0 / 720.0),
      Pointer(18446744073709551615u, Kind::PointerDown, 0.0, 1.0),
      Pointer(7, Kind::PointerUp, static_cast<double>(316.8f) / 720.0, 1.0 / 3.0),
      KeyPress(9, Key::Enter),
      KeyPress(9, Key::Backquote),
      KeyPress(10, Key::Num0),
      PadPress(11, GamepadButton::RightShoulder),
      PadPress(12, GamepadButton::DpadDown),
      Focus(13, false),
      Focus(14, true),
  };
  for (const ScriptAction& action : actions) {
    char line[InputScript::LINE_CAPACITY];
    // FormatAction fills the buffer and returns the length, which bounds the string; no terminator
    // is relied on.
    const std::string text(line, InputScript::FormatAction(action, line));
    SCOPED_TRACE(text);
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(text, "line", script, error)) << error;
    ASSERT_EQ(script.actions.size(), 1u);
    EXPECT_EQ(script.actions[0], action);
  }
  char line[InputScript::LINE_CAPACITY];
  EXPECT_EQ(std::string(line, InputScript::FormatAction(Pointer(120, Kind::Tap, 0.5, 0.625), line)),
            "120 tap 0.5 0.625");
  // The parser takes two names for this key; the writer uses Return.
  EXPECT_EQ(std::string(line, InputScript::FormatAction(KeyPress(3, Key::Enter), line)), "3 key Return");
}

TEST(InputScriptTest, LoadNamesTheFileInItsErrorsAndRefusesAMissingOne) {
  const TempDir dir;
  const std::string path = dir.Path() + "/play.txt";
  // The temporary stream is closed at the end of the statement, so the file is complete before
  // Load opens it.
  std::ofstream(path) << "seed 3\n5 key Space\n6 pad Q\n";
  InputScript script;
  std::string error;
  EXPECT_FALSE(InputScript::Load(path, script, error));
  EXPECT_EQ(error.rfind(path + ":3: expected a pad button", 0), 0u) << error;

  EXPECT_FALSE(InputScript::Load(dir.Path() + "/none.txt", script, error));
  EXPECT_NE(error.find("none.txt: cannot be read"), std::string::npos) << error;

  // Opening the path again empties the file first, so the bad pad line is gone.
  std::ofstream(path) << "seed 3\n5 key Space\n";
  ASSERT_TRUE(InputScript::Load(path, script, error)) << error;
  EXPECT_EQ(script.seed, 3u);
  EXPECT_EQ(script.actions, std::vector<ScriptAction>{KeyPress(5, Key::Space)});
}

// Each tip has one bit: jump 1, doublejump 2, glitch 4, bar 8, carrot 16. 'learnt jump glitch'
// gives 1 + 4 = 5, and 'learnt carrot bar doublejump' gives 16 + 8 + 2 = 26 although its names are
// not in bit order.
TEST(InputScriptTest, TheLearntLineNamesTheTipsThePlayerKnowsAndReadsBackWhatItWrites) {
  const struct {
    const char* line;
    int mask;
  } cases[] = {{"learnt all", InputScript::ALL_TIPS},
               {"learnt none", 0},
               {"learnt jump glitch", 1 | 4},
               {"learnt carrot bar doublejump", 2 | 8 | 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Parse(std::string(c.line) + "\n10 key Space\n", "t.txt", script, error)) << error;
    // Tested before the value is read: 'none' must give a present 0, not an absent value.
    ASSERT_TRUE(script.learnt.has_value());
    EXPECT_EQ(*script.learnt, c.mask);
    InputScript again;
    // Reads the written mask into a fresh script, so the result can only come from the written
    // line.
    ASSERT_TRUE(InputScript::Parse(InputScript::FormatLearnt(c.mask), "t.txt", again, error)) << error;
    EXPECT_EQ(again.learnt, script.learnt);
  }
  InputScript script;
  std::string error;
  EXPECT_TRUE(InputScript::Parse("10 key Space\n", "t.txt", script, error));
  EXPECT_FALSE(script.learnt.has_value()) << "a script without the line says nothing";
  EXPECT_FALSE(InputScript::Parse("learnt all\nlearnt none\n", "t.txt", script, error));
  EXPECT_NE(error.find("t.txt:2: expected one learnt line only"), std::string::npos) << error;
}

}  // namespace
}  // namespace kolva::testing
