/*
 * Checks AtomicFile::Write against a real temporary folder: the target ends up with the complete
 * new text or keeps what it had, and the folder's entry count shows whether a temporary file
 * stayed behind.
 */
#include "devtools/AtomicFile.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/TempDir.hpp"

namespace kolva::testing {
namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ostringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

std::size_t EntriesIn(const std::string& folder) {
  // The iterator does not descend, so a folder counts as one entry whatever it holds. A missing
  // folder makes the iterator's constructor throw.
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(AtomicFileTest, WritesANewFileAndReplacesAnOldOneWhole) {
  const TempDir dir;
  const std::string path = dir.Path() + "/report.json";
  std::string error;
  ASSERT_TRUE(AtomicFile::Write(path, "first\n", error)) << error;
  EXPECT_EQ(Read(path), "first\n");
  ASSERT_TRUE(AtomicFile::Write(path, "second, longer\n", error)) << error;
  EXPECT_EQ(Read(path), "second, longer\n");
  EXPECT_EQ(EntriesIn(dir.Path()), 1u) << "no temporary file is left behind";
}

TEST(AtomicFileTest, AFailedWriteSaysWhyAndLeavesWhatWasThere) {
  const TempDir dir;
  std::string error;
  EXPECT_FALSE(AtomicFile::Write(dir.Path() + "/missing/report.json", "x", error));
  EXPECT_FALSE(error.empty());

  // A folder in the way of the rename.
  const std::string blocked = dir.Path() + "/report.json";
  fs::create_directory(blocked);
  std::ofstream(blocked + "/keep") << "kept";
  // Cleared because the first failure left its text here, which would let the next check on error
  // pass by itself.
  error.clear();
  EXPECT_FALSE(AtomicFile::Write(blocked, "x", error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Read(blocked + "/keep"), "kept");
  EXPECT_EQ(EntriesIn(dir.Path()), 1u) << "the temporary file is removed";
}

}  // namespace
}  // namespace kolva::testing
