/*
 * Checks that replacing a file leaves either the whole old text or the whole new text, whichever
 * stage of the write fails or is cut off. Real failures come from a missing folder and from a
 * folder in the way; the others are injected through a hook that the writer asks before each
 * stage. After a write the tests compare the reported result, the text on disk and the number of
 * entries in the folder, which gives away a forgotten temporary file. The hook belongs to the
 * whole process, so it is held in a scope that ends before the next ordinary write.
 */
#include "platform/io/AtomicFile.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "testkit/TempDir.hpp"

namespace kolva::testing {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string Read(const std::string& path) {
  std::ostringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

// Counts hidden names too, which matters because the temporary files begin with a dot. Subfolders
// count as one entry and are not entered.
std::size_t EntriesIn(const std::string& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

/// Installs a fault hook for the life of the object.
class ScopedFaultHook final {
 public:
  explicit ScopedFaultHook(AtomicFile::FaultHook hook) { AtomicFile::SetFaultHook(std::move(hook)); }
  // Clears the hook instead of putting back an earlier one, so these objects must not be nested.
  // Copying is deleted because the first copy to go would remove the hook under the other.
  ~ScopedFaultHook() { AtomicFile::SetFaultHook(nullptr); }
  ScopedFaultHook(const ScopedFaultHook&) = delete;
  ScopedFaultHook& operator=(const ScopedFaultHook&) = delete;
};

TEST(AtomicFileTest, WritesANewFileAndReplacesAnOldOneWhole) {
  const TempDir dir;
  const std::string path = dir.Path() + "/report.json";
  std::string error;
  ASSERT_TRUE(AtomicFile::Write(path, "first\n", error)) << error;
  EXPECT_EQ(Read(path), "first\n");
  const AtomicWriteResult second = AtomicFile::Write(path, "second, longer\n");
  EXPECT_TRUE(second.Ok());
  EXPECT_TRUE(second.Replaced);
  EXPECT_EQ(Read(path), "second, longer\n");
  EXPECT_EQ(EntriesIn(dir.Path()), 1u) << "no temporary file is left behind";
}

TEST(AtomicFileTest, APrivateFileIsTheUsersAlone) {
  const TempDir dir;
  const std::string path = dir.Path() + "/prefs.json";
  ASSERT_TRUE(AtomicFile::Write(path, "{}", AtomicFile::Access::Private).Ok());
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // The mask drops the file type bits and keeps the permissions: read and write for the owner,
  // nothing for group and others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(AtomicFileTest, AFailedWriteSaysWhyAndLeavesWhatWasThere) {
  const TempDir dir;
  std::string error;
  EXPECT_FALSE(AtomicFile::Write(dir.Path() + "/missing/report.json", "x", error));
  EXPECT_NE(error.find("cannot create a temporary file"), std::string::npos) << error;

  // A folder in the way of the rename.
  const std::string blocked = dir.Path() + "/report.json";
  // A file cannot be renamed onto a folder, so this write passes the earlier stages and stops at
  // the rename, with a temporary file to clean up.
  fs::create_directory(blocked);
  std::ofstream(blocked + "/keep") << "kept";
  const AtomicWriteResult result = AtomicFile::Write(blocked, "x");
  EXPECT_EQ(result.FailedStage, AtomicWriteStage::Rename);
  EXPECT_FALSE(result.Replaced);
  EXPECT_EQ(result.Describe().rfind("cannot replace the file: ", 0), 0u) << result.Describe();
  EXPECT_EQ(Read(blocked + "/keep"), "kept");
  EXPECT_EQ(EntriesIn(dir.Path()), 1u) << "the temporary file is removed";
}

TEST(AtomicFileTest, EachStageThatFailsIsNamedAndOnlyAFailedFolderFlushLeavesTheNewText) {
  struct Case {
    AtomicWriteStage stage;
    int error;
    const char* words;
    bool replaced;
  };
  // The folder flush comes after the rename, so its failure is the one that reports an error with
  // the new text already in place.
  const Case cases[] = {
      {AtomicWriteStage::CreateTemporary, EROFS, "cannot create a temporary file", false},
      {AtomicWriteStage::Write, ENOSPC, "cannot write a temporary file", false},
      {AtomicWriteStage::FlushFile, EIO, "cannot flush a temporary file", false},
      {AtomicWriteStage::Rename, EXDEV, "cannot replace the file", false},
      {AtomicWriteStage::FlushFolder, EIO, "replaced the file but cannot flush its folder", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(DescribeStage(c.stage));
    const TempDir dir;
    const std::string path = dir.Path() + "/settings.json";
    ASSERT_TRUE(AtomicFile::Write(path, "old").Ok());
    AtomicWriteResult result;
    {
      // Fails just the stage under test and passes the chosen errno value out through the
      // reference, so the result can be checked for that same number.
      const ScopedFaultHook hook([&c](AtomicWriteStage stage, int& error) {
        if (stage != c.stage) {
          return AtomicFile::Fault::None;
        }
        error = c.error;
        return AtomicFile::Fault::Fail;
      });
      result = AtomicFile::Write(path, "new");
    }
    EXPECT_EQ(result.FailedStage, c.stage);
    EXPECT_EQ(result.Error, c.error);
    EXPECT_EQ(result.Replaced, c.replaced);
    EXPECT_NE(result.Describe().find(c.words), std::string::npos) << result.Describe();
    EXPECT_EQ(Read(path), c.replaced ? "new" : "old");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u) << "no temporary file is left behind";
  }
}

TEST(AtomicFileTest, AKillAtAnyCallLeavesTheOldOrTheNewTextAndLeftoversAreRemovedLater) {
  const TempDir dir;
  const std::string path = dir.Path() + "/settings.json";
  // Count the calls of one write, then kill each of them in turn.
  std::vector<AtomicWriteStage> calls;
  {
    const ScopedFaultHook hook([&calls](AtomicWriteStage stage, int&) {
      calls.push_back(stage);
      return AtomicFile::Fault::None;
    });
    ASSERT_TRUE(AtomicFile::Write(path, "old text").Ok());
  }
  ASSERT_EQ(calls.size(), 5u);
  for (std::size_t kill = 0; kill < calls.size(); ++kill) {
    SCOPED_TRACE(DescribeStage(calls[kill]));
    // Puts the old text back with no hook installed, so a round that did replace the file does not
    // influence the next.
    ASSERT_TRUE(AtomicFile::Write(path, "old text").Ok());
    std::size_t call = 0;
    {
      const ScopedFaultHook hook([&call, kill](AtomicWriteStage, int&) {
        // Uses >= so that nothing after the kill runs either, cleanup included, as in a dead
        // process. With kill = 2, calls 0 and 1 pass and call 2 and later ones are killed.
        return call++ >= kill ? AtomicFile::Fault::Kill : AtomicFile::Fault::None;
      });
      EXPECT_FALSE(AtomicFile::Write(path, "new text, longer").Ok());
    }
    const std::string after = Read(path);
    const bool renamed = calls[kill] == AtomicWriteStage::FlushFolder;
    EXPECT_EQ(after, renamed ? "new text, longer" : "old text");
    // Before the creation there is no temporary file yet, and after the rename it has become the
    // real one; a kill between the two leaves exactly one behind.
    const bool leftover = calls[kill] != AtomicWriteStage::CreateTemporary && !renamed;
    EXPECT_EQ(AtomicFile::RemoveLeftoverTemporaries(path), leftover ? 1 : 0);
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
  }
}

TEST(AtomicFileTest, LeftoversOfOtherFilesAreNotTouched) {
  const TempDir dir;
  // A leftover is the target's name with a dot before it and a dot and six characters after it.
  // The first name belongs to another target and the second ends in seven characters, so both
  // stay.
  std::ofstream(dir.Path() + "/.other.json.abcdef") << "x";
  std::ofstream(dir.Path() + "/.settings.json.toolong") << "x";
  std::ofstream(dir.Path() + "/.settings.json.abcdef") << "x";
  EXPECT_EQ(AtomicFile::RemoveLeftoverTemporaries(dir.Path() + "/settings.json"), 1);
  EXPECT_EQ(EntriesIn(dir.Path()), 2u);
}

}  // namespace
}  // namespace kolva::testing
