/*
 * Checks a store of text preferences kept in one file of a folder, mostly by opening a second
 * store on the same folder to see what really reached the disk. Opening a store reads the file,
 * moves it aside if it cannot be used and clears away temporary files of interrupted saves.
 * Changes are saved at once, or gathered until a flush or the store's end when saving is deferred.
 * Failed saves are provoked by a limit on file size, and the log capture shows what the user would
 * be told.
 */
#include "platform/io/PreferenceStore.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/io/LogCapture.hpp"
#include "testkit/TempDir.hpp"

namespace kolva::testing {
namespace {

// Binary mode keeps the bytes as they are, so that files can be compared exactly. A file that
// cannot be opened reads as empty.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The stream is a temporary that closes at the end of the statement, so the text is on disk before
// a store opens it.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

/// Simulates a full disk while it lives: writes past a few bytes fail (also
/// as root, whom permissions would not stop).
class FullDisk final {
 public:
  // Going over the file size limit raises SIGXFSZ, which ends the process by default. With the
  // signal ignored the write returns an error instead, so this must be set before the limit drops.
  FullDisk() : m_OldHandler(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &m_Old);
    rlimit tiny = m_Old;
    // Lowers the soft limit and leaves the hard one, so that the destructor may raise it again
    // without privileges. The limit covers each file the process writes, which is why these
    // objects live in small scopes.
    tiny.rlim_cur = 8;
    setrlimit(RLIMIT_FSIZE, &tiny);
  }
  ~FullDisk() {
    // Lifts the limit before the old handler returns, so there is no moment when a write could
    // raise the signal with its default effect.
    setrlimit(RLIMIT_FSIZE, &m_Old);
    std::signal(SIGXFSZ, m_OldHandler);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  rlimit m_Old{};
  void (*m_OldHandler)(int);
};

// Counts entries of each kind, hidden ones, links and folders included.
int CountFiles(const std::string& folder) {
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) {
    ++files;
  }
  return files;
}

TEST(PreferenceStoreTest, ValuesSurviveReopening) {
  TempDir dir;
  {
    PreferenceStore store(dir.Path());
    EXPECT_FALSE(store.HasKey("language"));
    EXPECT_EQ(store.GetString("language", "none"), "none");
    EXPECT_TRUE(store.SetString("language", "Polski"));
    EXPECT_TRUE(store.SetString("highscore", "1234"));
    EXPECT_TRUE(store.SetString("name", "Čeština Русский Türkçe"));
  }
  PreferenceStore again(dir.Path());
  EXPECT_EQ(again.GetString("language"), "Polski");
  EXPECT_EQ(again.GetString("highscore"), "1234");
  EXPECT_EQ(again.GetString("name"), "Čeština Русский Türkçe");
  EXPECT_TRUE(again.DeleteKey("highscore"));
  // A new store reads the file again, which shows that the deletion was saved and not just made in
  // memory.
  EXPECT_FALSE(PreferenceStore(dir.Path()).HasKey("highscore"));
  EXPECT_EQ(CountFiles(dir.Path()), 1) << "no temporary files are left behind";
}

TEST(PreferenceStoreTest, UnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* what;
    std::string content;
  };
  // In the second text 0xC3 opens a two-byte UTF-8 sequence, but 0x28 is not a continuation byte.
  // An empty file counts as unreadable too, unlike a file that does not exist.
  const Case cases[] = {
      {"truncated", "{\"language\": \"Pol"},
      {"not UTF-8", std::string("{\"language\": \"") + "\xC3\x28" + "\"}"},
      {"not an object", "[\"language\", \"Polski\"]"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.Path() + "/" + PreferenceStore::FILE_NAME;
    WriteFile(path, c.content);
    LogCapture log;
    PreferenceStore store(dir.Path());
    EXPECT_TRUE(store.GetAll().empty());
    ASSERT_FALSE(store.GetQuarantinedPath().empty());
    // The file is moved with its bytes intact, so its content can still be recovered by hand.
    EXPECT_EQ(ReadFile(store.GetQuarantinedPath()), c.content);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is unreadable"));
    // The game goes on: new values are stored normally.
    EXPECT_TRUE(store.SetString("soundVol", "7"));
    EXPECT_EQ(PreferenceStore(dir.Path()).GetString("soundVol"), "7");
  }
}

TEST(PreferenceStoreTest, AFileThatCannotBeOpenedIsMovedAsideNotOverwritten) {
  TempDir dir;
  const std::string path = dir.Path() + "/" + PreferenceStore::FILE_NAME;
  // A link to itself cannot be opened (as a file without read permission
  // cannot, which root would still read).
  std::filesystem::create_symlink(PreferenceStore::FILE_NAME, path);
  LogCapture log;
  PreferenceStore store(dir.Path());
  ASSERT_FALSE(store.GetQuarantinedPath().empty());
  // Looks at the link without following it: the link itself was moved.
  EXPECT_TRUE(std::filesystem::is_symlink(store.GetQuarantinedPath()));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "is unreadable"));
  EXPECT_TRUE(store.SetString("soundVol", "7"));
  EXPECT_EQ(PreferenceStore(dir.Path()).GetString("soundVol"), "7");
}

TEST(PreferenceStoreTest, FailedWriteKeepsThePreviousFileByteForByte) {
  TempDir dir;
  PreferenceStore store(dir.Path());
  ASSERT_TRUE(store.SetString("highscore", "900"));
  const std::string before = ReadFile(store.GetPath());

  LogCapture log;
  bool ok = true;
  {
    const FullDisk full;
    // The limit is 8 bytes and this value alone has 200, so the save cannot fit. The result is
    // checked after the scope, when the process can write files normally again.
    ok = store.SetString("lastscore", std::string(200, '7'));
  }

  EXPECT_FALSE(ok);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "the previous file is kept"));
  EXPECT_EQ(ReadFile(store.GetPath()), before);
  EXPECT_EQ(store.GetString("lastscore"), std::string(200, '7'));  // still set for this run
  EXPECT_EQ(CountFiles(dir.Path()), 1);
}

TEST(PreferenceStoreTest, ARepeatedWriteFailureIsLoggedOnceAndNamesNoFileThatIsNotThere) {
  TempDir dir;
  // A folder inside the temporary one, so that the test can delete it later without touching the
  // outer folder.
  const std::string folder = dir.Path() + "/prefs";
  PreferenceStore store(folder);
  ASSERT_TRUE(store.SetString("highscore", "900"));
  LogCapture log;
  // Reads the capture afresh at each call, so the counts below are totals since the capture began:
  // 1, then 2, then 3.
  const auto failures = [&log] {
    std::vector<std::string> lines;
    for (const std::string& line : log.At(LogLevel::Error)) {
      if (line.find("Cannot write the preferences") != std::string::npos) {
        lines.push_back(line);
      }
    }
    return lines;
  };
  {
    const FullDisk full;
    for (int i = 0; i < 3; ++i) {
      // The value differs in each round (200 times '0', then '1', then '2'), so each call is a
      // real change that has to be saved.
      EXPECT_FALSE(store.SetString("lastscore", std::string(200, '0' + static_cast<char>(i))));
    }
  }
  ASSERT_EQ(failures().size(), 1u) << "every change of a setting saves: one line per kind of failure";
  EXPECT_NE(failures()[0].find("the previous file is kept"), std::string::npos) << failures()[0];

  // Another kind of failure is news; with the folder gone there is no
  // previous file to speak of.
  std::filesystem::remove_all(folder);
  // Two more failures of one new kind add a single line, which brings the total from 1 to 2.
  EXPECT_FALSE(store.SetString("lastscore", "1"));
  EXPECT_FALSE(store.SetString("lastscore", "2"));
  ASSERT_EQ(failures().size(), 2u);
  EXPECT_EQ(failures()[1].find("previous file"), std::string::npos) << failures()[1];

  // After a save succeeds, the same failure as before is reported again.
  std::filesystem::create_directories(folder);
  // This success is what makes the store forget the last failure it reported; without it the next
  // full disk could not be told from a repeated one.
  EXPECT_TRUE(store.SetString("lastscore", "3"));
  {
    const FullDisk full;
    EXPECT_FALSE(store.SetString("lastscore", std::string(200, '4')));
  }
  EXPECT_EQ(failures().size(), 3u);
}

TEST(PreferenceStoreTest, TemporaryFilesOfAKilledSaveAreRemovedAtTheNextStart) {
  TempDir dir;
  {
    PreferenceStore store(dir.Path());
    ASSERT_TRUE(store.SetString("highscore", "900"));
  }
  // What a save killed before its rename leaves, and files that are not its.
  const std::string prefix = dir.Path() + "/." + PreferenceStore::FILE_NAME + ".";
  WriteFile(prefix + "a1B2c3", "{\"highscore\": \"9");
  WriteFile(prefix + "Zz09Yy", "");
  const std::string kept[] = {dir.Path() + "/" + PreferenceStore::FILE_NAME + ".corrupt-20240101-000000",
                              prefix + "notes", dir.Path() + "/notes.txt"};
  for (const std::string& path : kept) {
    WriteFile(path, "x");
  }
  PreferenceStore store(dir.Path());
  EXPECT_EQ(store.GetString("highscore"), "900");
  EXPECT_FALSE(std::filesystem::exists(prefix + "a1B2c3"));
  EXPECT_FALSE(std::filesystem::exists(prefix + "Zz09Yy"));
  for (const std::string& path : kept) {
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
  }
  // The preferences file and the three kept ones.
  EXPECT_EQ(CountFiles(dir.Path()), 4);
}

TEST(PreferenceStoreTest, WhatIsNotASmallRegularFileIsMovedAsideWithOneLineAndNotRead) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    // Puts the unusable thing at the given path. It returns void because ASSERT_EQ, used for the
    // FIFO, needs a function without a result.
    std::function<void(const std::string&)> make;
    const char* reason;
  };
  // The kind and size must be known before reading: /dev/zero has no end, and opening a FIFO to
  // read normally waits for a writer. In the last case the two braces and MAX_FILE_SIZE - 1 spaces
  // make 1048577 bytes, one more than 1 MiB.
  const Case cases[] = {
      {"a link to /dev/zero", [](const std::string& path) { fs::create_symlink("/dev/zero", path); }, "a device"},
      {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "a FIFO"},
      {"a folder", [](const std::string& path) { fs::create_directory(path); }, "a folder"},
      {"a file of 100 MB",
       [](const std::string& path) {
         WriteFile(path, "{}");
         fs::resize_file(path, 100u * 1000u * 1000u);  // sparse: nothing is written
       },
       "larger than 1 MiB (100000000 bytes)"},
      {"a file one byte over the limit",
       [](const std::string& path) { WriteFile(path, "{}" + std::string(PreferenceStore::MAX_FILE_SIZE - 1, ' ')); },
       "larger than 1 MiB (1048577 bytes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.Path() + "/" + PreferenceStore::FILE_NAME;
    c.make(path);
    LogCapture log;
    PreferenceStore store(dir.Path());
    EXPECT_TRUE(store.GetAll().empty());
    ASSERT_EQ(log.At(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason)) << log.At(LogLevel::Error)[0];
    EXPECT_TRUE(log.Contains(LogLevel::Error, "starting from defaults"));
    ASSERT_FALSE(store.GetQuarantinedPath().empty());
    // symlink_status looks at the moved entry itself and not at what a link points to.
    EXPECT_TRUE(fs::exists(fs::symlink_status(store.GetQuarantinedPath())));
    EXPECT_TRUE(store.SetString("soundVol", "7"));
    EXPECT_EQ(PreferenceStore(dir.Path()).GetString("soundVol"), "7");
  }
}

TEST(PreferenceStoreTest, AFileOfExactlyTheLimitIsRead) {
  TempDir dir;
  const std::string head = "{\"highscore\": \"900\"}";
  // The text has 20 bytes, so 1048556 spaces bring it to exactly 1048576. JSON allows blanks after
  // the value, so size is the one thing being tested.
  WriteFile(dir.Path() + "/" + PreferenceStore::FILE_NAME,
            head + std::string(PreferenceStore::MAX_FILE_SIZE - head.size(), ' '));
  LogCapture log;
  PreferenceStore store(dir.Path());
  EXPECT_EQ(store.GetString("highscore"), "900");
  EXPECT_TRUE(log.At(LogLevel::Error).empty());
}

TEST(PreferenceStoreTest, ABadValueIsDroppedWithALineNamingItsKeyAndEveryOtherValueIsKept) {
  TempDir dir;
  WriteFile(dir.Path() + "/" + PreferenceStore::FILE_NAME,
            R"({"highscore": 1500, "lastscore": "20", "half": 2.5, "minus": -3,
                "border": true, "nothing": null, "list": [1, 2], "table": {"a": "b"}})");
  LogCapture log;
  PreferenceStore store(dir.Path());
  EXPECT_TRUE(store.GetQuarantinedPath().empty());
  // Numbers are kept as their text, so 1500 becomes "1500" and 2.5 becomes "2.5". Booleans, null,
  // lists and objects have no such form here and are dropped, without the file being moved aside.
  const std::map<std::string, std::string> kept{
      {"highscore", "1500"}, {"lastscore", "20"}, {"half", "2.5"}, {"minus", "-3"}};
  EXPECT_EQ(store.GetAll(), kept);
  const std::vector<std::string> errors = log.At(LogLevel::Error);
  ASSERT_EQ(errors.size(), 4u);
  const char* dropped[] = {"border", "nothing", "list", "table"};
  for (const char* key : dropped) {
    // The quotes make the search match the key as a whole name and not as part of some other word
    // in the line.
    const std::string quoted = std::string("\"") + key + "\"";
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [&quoted](const std::string& line) { return line.find(quoted) != std::string::npos; }),
              1)
        << key;
  }
  EXPECT_TRUE(log.Contains(LogLevel::Error, "kept the rest"));
}

TEST(PreferenceStoreTest, DeferredChangesReachTheDiskAsOneSaveAtFlush) {
  TempDir dir;
  // Declared outside the store's scope because the callback holds a reference to it and still runs
  // while the store is being destroyed.
  int saves = 0;
  {
    PreferenceStore store(dir.Path());
    store.SetOnSaved([&saves] { ++saves; });
    ASSERT_TRUE(store.SetString("highscore", "100"));
    EXPECT_EQ(saves, 1) << "a store that does not defer saves at once";
    const std::string before = ReadFile(store.GetPath());

    store.SetDeferredSaves(true);
    EXPECT_TRUE(store.SetString("lastscore", "250"));
    EXPECT_TRUE(store.SetString("highscore", "250"));
    // Deleting a key that is not there counts as success.
    EXPECT_TRUE(store.DeleteKey("absent"));
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(ReadFile(store.GetPath()), before) << "nothing reaches the disk before the flush";
    EXPECT_EQ(store.GetString("highscore"), "250") << "but the values are set";
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(saves, 2) << "both changes in one replacement";
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(PreferenceStore(dir.Path()).GetString("lastscore"), "250");
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(saves, 2) << "a flush with nothing to save does nothing";

    // Left without a flush on purpose: the store's end has to save it, taking the count from 2 to
    // 3.
    EXPECT_TRUE(store.SetString("soundVol", "3"));
  }
  EXPECT_EQ(saves, 3) << "what was still waiting is saved when the store closes";
  EXPECT_EQ(PreferenceStore(dir.Path()).GetString("soundVol"), "3");
}

TEST(PreferenceStoreTest, AFailedDeferredSaveIsReportedAndTriedAgainAtTheNextChange) {
  // Comes before the store, so the folder still exists when the store is destroyed.
  TempDir dir;
  PreferenceStore store(dir.Path());
  store.SetDeferredSaves(true);
  LogCapture log;
  {
    const FullDisk full;
    // The result is not looked at, since a deferred change does not touch the disk yet; the
    // failure shows at the flush.
    store.SetString("lastscore", std::string(200, '7'));
    EXPECT_FALSE(store.Flush());
  }
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot write the preferences file"));
  // The mark is cleared even though the save failed, so flushing again would not retry. The value
  // stays in memory, and the next change marks the store again and saves the whole set, with both
  // values.
  EXPECT_FALSE(store.HasUnsavedChanges()) << "not written again at every step";
  store.SetString("soundVol", "4");
  EXPECT_TRUE(store.Flush());
  PreferenceStore again(dir.Path());
  EXPECT_EQ(again.GetString("lastscore"), std::string(200, '7'));
  EXPECT_EQ(again.GetString("soundVol"), "4");
}

}  // namespace
}  // namespace kolva::testing
