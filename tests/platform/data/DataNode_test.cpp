/*
 * Checks how typed fields are read from a parsed document through DataNode, and what is reported
 * when they do not fit. GetRoot ties a node to the file's document and to the DataReport that
 * takes the errors, and nodes know their path for the messages. Getters return whether a value was
 * read and write it to an out parameter. The last tests cover what is remembered between reads:
 * which fields were used and which errors a report already has.
 */
#include "platform/data/DataNode.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/data/DataFile.hpp"
#include "platform/data/DataReport.hpp"

namespace kolva {
namespace {

// The fields serve good and bad reads alike: "tint" is a valid colour but too long for a Vec2, and
// "count" is a valid integer but outside the range 1 to 5. Changing a value here can change the
// messages expected below.
constexpr const char* DOC = R"({
  "name": "Player",
  "speed": 3.5,
  "count": 7,
  "half": 2.5,
  "huge": 1e300,
  "flag": true,
  "pos": [-5, 3],
  "tint": [1, 0.5, 0, 1],
  "hex": "#ff800080",
  "mode": "slow",
  "components": [{"type": "Mover", "m_JumpHeight": "high"}],
  "a/b": {"x": 1},
  "glow": [0.5, 2, 0]
})";

class DataNodeTest : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp keeps the test body from running, so the tests can rely on a parsed
  // document.
  void SetUp() override { ASSERT_TRUE(m_File.Parse(DOC, "data/templates/player.json", m_Report)); }
  DataNode Root() { return m_File.GetRoot(m_Report); }

  DataFile m_File;
  DataReport m_Report;
};

TEST_F(DataNodeTest, ReadsEveryKindOfField) {
  const DataNode root = Root();
  std::string name;
  float speed = 0.0f;
  int count = 0;
  bool flag = false;
  Vec2 pos;
  Color tint;
  Color hex;
  // Starts outside the list of choices, so the 1 expected below, the index of "slow", can only
  // come from the read.
  int mode = -1;
  EXPECT_TRUE(root.GetString("name", name));
  EXPECT_TRUE(root.GetFloat("speed", speed));
  EXPECT_TRUE(root.GetInt("count", count));
  EXPECT_TRUE(root.GetBool("flag", flag));
  EXPECT_TRUE(root.GetVec2("pos", pos));
  EXPECT_TRUE(root.GetColor("tint", tint));
  EXPECT_TRUE(root.GetColor("hex", hex));
  EXPECT_TRUE(root.GetChoice("mode", {"fast", "slow"}, mode));
  EXPECT_EQ(name, "Player");
  EXPECT_FLOAT_EQ(speed, 3.5f);
  EXPECT_EQ(count, 7);
  EXPECT_TRUE(flag);
  EXPECT_EQ(pos, Vec2(-5, 3));
  EXPECT_EQ(tint, Color(1, 0.5f, 0, 1));
  EXPECT_NEAR(hex.r, 1.0f, 1e-6f);
  // "#ff800080" is read in pairs as red ff, green 80, blue 00 and alpha 80; 0x80 is 128, which
  // gives 128 / 255, about 0.502.
  EXPECT_NEAR(hex.g, 128.0f / 255.0f, 1e-6f);
  EXPECT_NEAR(hex.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(mode, 1);

  DataNode components;
  ASSERT_TRUE(root.GetArray("components", components));
  ASSERT_EQ(components.Size(), 1u);
  EXPECT_EQ(components.At(0).GetPath(), "/components/0");
  // Paths escape keys as JSON Pointer does: "/" becomes "~1" and "~" becomes "~0". Without this
  // the key "a/b" would look like two levels.
  EXPECT_EQ(root.Child("a/b").GetPath(), "/a~1b");
  EXPECT_FALSE(m_Report.HasErrors()) << m_Report.ToString();
}

TEST_F(DataNodeTest, OptionalMissingFieldKeepsDefaultSilently) {
  float jump = 4.0f;
  // False says only that nothing was read. Whether that was an error shows in the report alone,
  // and the variable keeps the value it had.
  EXPECT_FALSE(Root().GetFloat("jump", jump, Presence::Optional));
  EXPECT_FLOAT_EQ(jump, 4.0f);
  DataNode none;
  EXPECT_FALSE(Root().GetObject("physics", none, Presence::Optional));
  EXPECT_FALSE(none.GetFloat("mass", jump));  // fields of an absent optional object are not reported again
  EXPECT_FALSE(m_Report.HasErrors()) << m_Report.ToString();
}

// The message leaves out the file name, which the test puts in front; the label names the case
// when a check fails.
struct BadFieldCase {
  const char* label;
  std::function<bool(const DataNode&)> read;
  const char* message;
};

TEST_F(DataNodeTest, BadFieldsReportFilePathAndExpectation) {
  // The lambdas write into these by reference. Their values are not checked, only the returned
  // result and the report.
  float f = 0.0f;
  int i = 0;
  bool b = false;
  std::string s;
  Vec2 v;
  Color c;
  DataNode n;
  const std::string prefix = "data/templates/player.json: ";
  // A path goes down to the wrong element where there is one: "glow" is [0.5, 2, 0], and its 2 at
  // index 1 gives /glow/1. A wrong shape is reported at the field itself, as /tint is when its
  // four numbers are read as a Vec2.
  const BadFieldCase cases[] = {
      {"string for number", [&](const DataNode& r) { return r.Child("components").At(0).GetFloat("m_JumpHeight", f); },
       "/components/0/m_JumpHeight: expected a number, got a string"},
      {"missing required", [&](const DataNode& r) { return r.GetFloat("jump", f); },
       "/jump: expected a number, but the field is missing"},
      {"fraction for integer", [&](const DataNode& r) { return r.GetInt("half", i); },
       "/half: expected an integer, got 2.5"},
      {"too big for float", [&](const DataNode& r) { return r.GetFloat("huge", f); },
       "/huge: expected a number within the range of a float, got 1e+300"},
      {"number for bool", [&](const DataNode& r) { return r.GetBool("count", b); },
       "/count: expected a boolean (true or false), got a number"},
      {"array for string", [&](const DataNode& r) { return r.GetString("pos", s); },
       "/pos: expected a string, got an array"},
      {"short vec2", [&](const DataNode& r) { return r.GetVec2("tint", v); },
       "/tint: expected an array [x, y] of two numbers, got an array"},
      {"bad hex", [&](const DataNode& r) { return r.GetColor("name", c); },
       "/name: expected a colour ([r, g, b] or [r, g, b, a] with channels 0..1, or \"#rrggbbaa\"), got \"Player\""},
      {"channel out of range", [&](const DataNode& r) { return r.GetColor("glow", c); },
       "/glow/1: expected a colour channel from 0 to 1, got a number"},
      {"unknown choice",
       [&](const DataNode& r) {
         return r.GetChoice("name", {"fast", "slow"}, i);
       },
       "/name: expected one of \"fast\", \"slow\", got \"Player\""},
      {"out of range", [&](const DataNode& r) { return r.GetIntInRange("count", 1, 5, i); },
       "/count: expected an integer from 1 to 5, got 7"},
      {"not an object", [&](const DataNode& r) { return r.Child("pos").GetFloat("x", f); },
       "/pos: expected an object, got an array"},
      {"object expected", [&](const DataNode& r) { return r.GetObject("mode", n); },
       "/mode: expected an object, got a string"},
  };
  for (const BadFieldCase& bad : cases) {
    // Each case gets its own file and report, so no earlier error can add to its count or hide its
    // message.
    DataFile file;
    DataReport parse;
    ASSERT_TRUE(file.Parse(DOC, "data/templates/player.json", parse));
    DataReport report;
    EXPECT_FALSE(bad.read(file.GetRoot(report))) << bad.label;
    ASSERT_EQ(report.GetErrorCount(), 1u) << bad.label << "\n" << report.ToString();
    EXPECT_EQ(report.GetMessages()[0], prefix + bad.message) << bad.label;
  }
}

TEST_F(DataNodeTest, OneBadValueIsReportedOnce) {
  const DataNode root = Root();
  std::string s;
  root.GetString("count", s);
  root.GetString("count", s);
  EXPECT_EQ(m_Report.GetErrorCount(), 1u) << m_Report.ToString();
  // A later check with a report of its own hears about it again.
  DataReport again;
  m_File.GetRoot(again).GetString("count", s);
  EXPECT_EQ(again.GetErrorCount(), 1u);
}

TEST_F(DataNodeTest, UnusedFieldsAreNamed) {
  DataFile file;
  DataReport report;
  ASSERT_TRUE(file.Parse(R"({"type": "Mover", "speed": 1, "sped": 2, "a~b": 3})", "m.json", report));
  const DataNode root = file.GetRoot(report);
  float speed = 0.0f;
  std::string type;
  root.GetString("type", type);
  root.GetFloat("speed", speed);
  // Reading a field marks it as used. "type" and "speed" were read, which leaves "sped" and "a~b",
  // so this call has to come after all the reads.
  EXPECT_EQ(root.ReportUnusedFields("Mover"), 2u);
  EXPECT_EQ(report.ToString(), "m.json: /sped: unknown field for Mover\nm.json: /a~0b: unknown field for Mover");
  // Both names are already in this report, so nothing is added or counted again.
  EXPECT_EQ(root.ReportUnusedFields("Mover"), 0u);
  DataReport again;
  // The count is 2 and not 4: the used marks stay with the file across reports, while what was
  // already reported belongs to one report.
  EXPECT_EQ(file.GetRoot(again).ReportUnusedFields("Mover"), 2u);
}

}  // namespace
}  // namespace kolva
