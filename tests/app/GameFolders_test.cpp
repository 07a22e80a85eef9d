/*
 * Checks which folders GameFolders chooses for the data, the generated clips, the settings and the
 * state. The tests lay out small folder trees in a TempDir, or set the XDG variables, and compare
 * the returned paths; MakeData marks a folder as holding data. Some answers depend on the build,
 * and there only what the folder contains is checked.
 */
#include "app/GameFolders.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "testkit/TempDir.hpp"

namespace kolva::testing {
namespace {

namespace fs = std::filesystem;

/// A data folder at `folder`: what FindData looks for in one.
void MakeData(const fs::path& folder) {
  // The file game/root.json is what marks a data folder; its content plays no part here, so an
  // empty object will do.
  fs::create_directories(folder / "game");
  std::ofstream(folder / "game" / "root.json") << "{}";
}

TEST(GameFoldersTest, FindsTheDataOfAnInstalledCopyABuildTreeOrTheOptionFromTheProgramsOwnPlace) {
  const TempDir dir;
  const fs::path root = dir.Path();
  MakeData(root / "usr/local/share/kolva");  // cmake --install
  MakeData(root / "usr/share/games/kolva");  // the package, in Debian's layout for games
  MakeData(root / "checkout/data");          // a build folder inside the checkout
  fs::create_directories(root / "checkout/build");
  MakeData(root / "unpacked/data");                    // an archive: the data beside the program
  fs::create_directories(root / "empty/share/kolva");  // a folder without the data is not it
  struct Case {
    const char* requested;
    fs::path program;
    fs::path expected;
  };
  // The program files are never created: the search works from the path alone. The last row shows
  // that a requested folder is returned as given, even though it does not exist and the program
  // has data of its own.
  const Case cases[] = {
      {"", root / "usr/local/bin/kolva", root / "usr/local/share/kolva"},
      {"", root / "usr/games/kolva", root / "usr/share/games/kolva"},
      {"", root / "checkout/build/kolva", root / "checkout/data"},
      {"", root / "unpacked/kolva", root / "unpacked/data"},
      {"/else/where", root / "usr/games/kolva", "/else/where"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program.string());
    EXPECT_EQ(GameFolders::FindData(c.requested, c.program.string()), c.expected.string());
  }
  // Nothing beside the program: the checkout the program was built from.
  const std::string fallback = GameFolders::FindData("", (root / "empty/bin/kolva").string());
  // The folder empty/share/kolva exists but lacks root.json, so it must be passed over.
  EXPECT_TRUE(fs::is_regular_file(fs::path(fallback) / "game" / "root.json")) << fallback;
}

TEST(GameFoldersTest, TheGeneratedClipsAreTheDatasOwnWhenItHasThemElseTheBuilds) {
  const TempDir dir;
  const fs::path packaged = fs::path(dir.Path()) / "share/kolva";
  MakeData(packaged);
  // Only the folder itself is made, without audio or video in it, so its presence alone decides.
  fs::create_directories(packaged / "generated");
  EXPECT_EQ(GameFolders::AudioFor(packaged.string()), (packaged / "generated/audio").string());
  EXPECT_EQ(GameFolders::VideoFor(packaged.string()), (packaged / "generated/video").string());

  const fs::path bare = fs::path(dir.Path()) / "bare";
  MakeData(bare);
  const std::string generated = GameFolders::GeneratedFor(bare.string());
  EXPECT_NE(generated, (bare / "generated").string());
  EXPECT_TRUE(fs::is_directory(fs::path(generated) / "audio")) << generated;  // the build made its clips there
}

TEST(GameFoldersTest, ThePrefsDirOptionMovesSettingsEventsAndTheLogTogether) {
  const char* oldData = std::getenv("XDG_DATA_HOME");
  const char* oldState = std::getenv("XDG_STATE_HOME");
  // Copied before setenv can invalidate the pointers; null still tells later which variable was
  // unset.
  const std::string keptData = oldData != nullptr ? oldData : "";
  const std::string keptState = oldState != nullptr ? oldState : "";
  setenv("XDG_DATA_HOME", "/x/data", 1);
  setenv("XDG_STATE_HOME", "/x/state", 1);
  AppOptions options;
  EXPECT_EQ(GameFolders::PrefsFor(options), "/x/data/kolva");
  EXPECT_EQ(GameFolders::StateFor(options), "/x/state/kolva");
  options.prefsDir = "/tmp/run";
  // The option replaces the whole path, so no "kolva" is added as it is under the XDG folders.
  EXPECT_EQ(GameFolders::PrefsFor(options), "/tmp/run");
  EXPECT_EQ(GameFolders::StateFor(options), "/tmp/run");
  // Puts each variable back, or unsets it if it was unset, so later tests in this process see the
  // old environment.
  oldData != nullptr ? setenv("XDG_DATA_HOME", keptData.c_str(), 1) : unsetenv("XDG_DATA_HOME");
  oldState != nullptr ? setenv("XDG_STATE_HOME", keptState.c_str(), 1) : unsetenv("XDG_STATE_HOME");
}

TEST(GameFoldersTest, TheProgramFileIsTheRunningProgramWhateverItWasCalled) {
  // No such file exists, so the answer cannot come from the name passed in.
  const std::string self = GameFolders::ProgramFile("no-such-name");
  EXPECT_TRUE(fs::path(self).is_absolute()) << self;
  EXPECT_TRUE(fs::is_regular_file(self)) << self;
}

}  // namespace
}  // namespace kolva::testing
