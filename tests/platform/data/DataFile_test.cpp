/*
 * Feeds broken, very deep and well-formed JSON to a reader, from strings through Parse and from
 * disk through Load, and checks what comes back. A result has two halves that are checked apart:
 * the messages gathered in the report and the value tree held by the file object. Messages add up
 * in a report across calls, so a test either takes a new report or counts on from the last number.
 */
#include "platform/data/DataFile.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/data/DataReport.hpp"
#include "testkit/TempDir.hpp"

namespace kolva {
namespace {

struct BadTextCase {
  const char* text;
  const char* message;
};

TEST(DataFile, BadDocumentsGiveOneMessageWithPlace) {
  // Columns count from 1: in the first text the third line is two spaces, "b" in columns 3 to 5
  // and a space, which puts the 2 in column 7. Duplicate keys are placed by a path instead, where
  // list positions count from 0.
  const BadTextCase cases[] = {
      {"{\n  \"a\": 1,\n  \"b\" 2\n}",
       "t.json: line 3, column 7: invalid JSON: syntax error while parsing object separator - unexpected number "
       "literal; expected ':'"},
      {"",
       "t.json: line 1, column 1: invalid JSON: syntax error while parsing value - unexpected end of input; expected "
       "'[', '{', or a literal"},
      {"[1, 2,]",
       "t.json: line 1, column 7: invalid JSON: syntax error while parsing value - unexpected ']'; expected '[', '{', "
       "or a literal"},
      {"{\"a\": {\"b\": 1, \"b\": 2}}", "t.json: /a/b: duplicate key; each key may appear once"},
      {"{\"list\": [0, {\"x\": 1, \"x\": 1}]}", "t.json: /list/1/x: duplicate key; each key may appear once"},
  };
  for (const BadTextCase& c : cases) {
    DataFile file;
    DataReport report;
    EXPECT_FALSE(file.Parse(c.text, "t.json", report)) << c.text;
    EXPECT_FALSE(file.IsLoaded());
    ASSERT_EQ(report.GetErrorCount(), 1u) << c.text;
    EXPECT_EQ(report.GetMessages()[0], c.message);
    EXPECT_TRUE(file.GetRootValue().IsNull());
  }
}

TEST(DataFile, DeepNestingIsRefusedWithoutOverflowingTheStack) {
  // The brackets are not closed either, so the text is wrong in two ways; the message must name
  // the depth, not the missing end.
  const std::string deep(100000, '[');
  DataFile file;
  DataReport report;
  EXPECT_FALSE(file.Parse(deep, "deep.json", report));
  ASSERT_EQ(report.GetErrorCount(), 1u);
  EXPECT_NE(report.GetMessages()[0].find("expected at most 128 levels"), std::string::npos) << report.ToString();

  DataReport okReport;
  EXPECT_TRUE(file.Parse(std::string(128, '[') + std::string(128, ']'), "ok.json", okReport)) << okReport.ToString();
}

TEST(DataFile, ParsesValuesInFileOrderAndSkipsByteOrderMark) {
  DataFile file;
  DataReport report;
  // The last number is 2^64 - 1, too large for a signed 64-bit integer; it must load, but not
  // count as an integer.
  ASSERT_TRUE(file.Parse("\xEF\xBB\xBF{\"z\": 1, \"a\": [true, null, 2.5, \"s\"], \"big\": 18446744073709551615}",
                         "t.json", report));
  const DataValue& root = file.GetRootValue();
  ASSERT_EQ(root.GetType(), DataType::Object);
  ASSERT_EQ(root.Size(), 3u);
  EXPECT_EQ(root.KeyAt(0), "z");
  EXPECT_TRUE(root.At(0).IsInteger());
  const DataValue* list = root.Find("a");
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->At(0).GetBool());
  EXPECT_TRUE(list->At(1).IsNull());
  EXPECT_DOUBLE_EQ(list->At(2).GetNumber(), 2.5);
  EXPECT_EQ(list->At(3).GetString(), "s");
  EXPECT_FALSE(root.Find("big")->IsInteger());
}

TEST(DataFile, LoadReadsFilesAndReportsMissingOnes) {
  testing::TempDir dir;
  const std::string path = dir.Path() + "/good.json";
  std::ofstream(path) << "{\"speed\": 3.5}";
  DataFile file;
  DataReport report;
  ASSERT_TRUE(file.Load(path, report, "data/good.json"));
  EXPECT_EQ(file.GetName(), "data/good.json");
  float speed = 0.0f;
  EXPECT_TRUE(file.GetRoot(report).GetFloat("speed", speed));
  EXPECT_FLOAT_EQ(speed, 3.5f);

  EXPECT_FALSE(file.Load(dir.Path() + "/none.json", report));
  ASSERT_EQ(report.GetErrorCount(), 1u);
  EXPECT_EQ(report.GetMessages()[0], dir.Path() + "/none.json: cannot be read (missing or not readable)");
  EXPECT_FALSE(file.Load(dir.Path(), report));  // a folder is not a data file
  EXPECT_EQ(report.GetErrorCount(), 2u);
  // The first load succeeded, so a failed one must also clear the loaded state.
  EXPECT_FALSE(file.IsLoaded());
}

}  // namespace
}  // namespace kolva
