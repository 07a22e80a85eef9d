#include "platform/io/PreferenceStore.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/io/LogCapture.hpp"
#include "support/TempDir.hpp"

namespace kolva::testing {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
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
  EXPECT_FALSE(PreferenceStore(dir.Path()).HasKey("highscore"));
  // No temporary files are left behind.
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) {
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST(PreferenceStoreTest, UnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* what;
    std::string content;
  };
  const Case cases[] = {
      {"truncated", "{\"language\": \"Pol"},
      {"not UTF-8", std::string("{\"language\": \"") + "\xC3\x28" + "\"}"},
      {"not an object", "[\"language\", \"Polski\"]"},
      {"a value that is not a string", "{\"highscore\": 12}"},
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

  // Simulate a full disk: writes past a few bytes fail (also as root).
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit tiny = old;
  tiny.rlim_cur = 8;
  setrlimit(RLIMIT_FSIZE, &tiny);
  LogCapture log;
  const bool ok = store.SetString("lastscore", std::string(200, '7'));
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(ok);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "the previous file is kept"));
  EXPECT_EQ(ReadFile(store.GetPath()), before);
  EXPECT_EQ(store.GetString("lastscore"), std::string(200, '7'));  // still set for this run
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) {
    ++files;
  }
  EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace kolva::testing
