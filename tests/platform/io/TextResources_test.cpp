/*
 * Exercises loading a text by its bare name from the text folder under a root, using a real
 * temporary directory. A refused or missing name must show twice, as an empty result and as a
 * logged error.
 */
#include "platform/io/TextResources.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/io/LogCapture.hpp"
#include "testkit/TempDir.hpp"

namespace kolva::testing {
namespace {

TEST(TextResourcesTest, LoadsByNameAndStripsAByteOrderMark) {
  TempDir dir;
  std::filesystem::create_directories(dir.Path() + "/text");
  // Binary mode keeps Windows from writing the newline as two bytes, which the exact comparison
  // below would notice.
  std::ofstream(dir.Path() + "/text/localization.txt", std::ios::binary) << "\xEF\xBB\xBFKey;English\n";
  const TextResources texts(dir.Path());
  EXPECT_EQ(texts.Load("localization").value_or("?"), "Key;English\n");
  LogCapture log;
  EXPECT_FALSE(texts.Load("missing").has_value());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "missing"));
}

TEST(TextResourcesTest, NamesThatCouldLeaveTheFolderAreRefused) {
  TempDir dir;
  std::ofstream(dir.Path() + "/secret.txt") << "no";
  const TextResources texts(dir.Path() + "/sub");
  for (const char* name : {"../secret", "..", "a/b", "/etc/passwd", "", "a b", "name.txt", "x\\y"}) {
    SCOPED_TRACE(name);
    // A fresh capture for each name, so an error logged for an earlier one cannot satisfy the
    // check.
    LogCapture log;
    EXPECT_FALSE(TextResources::IsValidName(name));
    EXPECT_FALSE(texts.Load(name).has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not allowed"));
  }
  for (const char* name : {"localization", "buildversion", "a-b_C9"}) {
    EXPECT_TRUE(TextResources::IsValidName(name)) << name;
  }
}

}  // namespace
}  // namespace kolva::testing
