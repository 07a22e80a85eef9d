/*
 * Builds a small source tree in a temporary folder with a matching target graph, then checks which
 * target owns a file and which includes are reported. The fixture writes every file empty; a test
 * overwrites the few it needs and calls Run, which compares each include with what the including
 * file's target links. Findings come back as complete text lines, so wording, line numbers and
 * order are all part of what is checked.
 */
#include "IncludeCheck.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testkit/TempDir.hpp"

namespace kolva::layercheck {
namespace {

namespace fs = std::filesystem;

// A small tree of three layers: engine/, core/ (a low library kolva_core and
// the root's behaviour kolva_game above it, which owns Root.cpp while
// Root.hpp is listed as kolva_core's) and services/, plus two test programs.
class IncludeCheckTest : public ::testing::Test {
 protected:
  IncludeCheckTest() {
    Add("engine", "STATIC_LIBRARY", "src/engine", {"Engine.cpp"}, {});
    Add("core", "STATIC_LIBRARY", "src/core", {"Timer.cpp", "Root.hpp"}, {"engine"});
    Add("services", "STATIC_LIBRARY", "src/services", {"Settings.cpp"}, {"core"});
    Add("game", "STATIC_LIBRARY", "src/core", {"Root.cpp"}, {"services", "core"});
    Add("core_test", "EXECUTABLE", "tests/core", {"Timer_test.cpp"}, {"core"});
    Add("game_test", "EXECUTABLE", "tests/game", {"Root_test.cpp"}, {"game"});
    // Include paths such as "core/Timer.hpp" are looked up from these two roots, which is why
    // src/core and tests/core can both be written as "core/". Finish comes after the last target
    // and folder.
    graph.AddIncludeDir(root + "/src");
    graph.AddIncludeDir(root + "/tests");
    graph.Finish();
    for (const char* file : {"src/engine/Engine.hpp", "src/engine/Engine.cpp", "src/core/Timer.hpp",
                             "src/core/Timer.cpp", "src/core/Event.hpp", "src/core/Root.hpp", "src/core/Root.cpp",
                             "src/services/Settings.hpp", "src/services/Settings.cpp", "src/world/Data.hpp",
                             "tests/core/Timer_test.cpp", "tests/core/Cases.hpp", "tests/game/Root_test.cpp"}) {
      Write(file, "");
    }
  }

  // Sources are given relative to `folder` and stored as full paths under the temporary root, the
  // same form in which OwnersOf is asked.
  void Add(const std::string& name, const char* type, const std::string& folder,
           const std::vector<std::string>& sources, std::vector<std::string> links) {
    Target target{name, type, root + "/" + folder, {}, std::move(links)};
    for (const std::string& source : sources) {
      target.sources.push_back(root);
      target.sources.back().append("/").append(folder).append("/").append(source);
    }
    graph.AddTarget(std::move(target));
  }
  // Creates the parent folders first, as an ofstream does not, and replaces the whole text of a
  // file that exists already.
  void Write(const std::string& relative, const std::string& text) {
    fs::create_directories(fs::path(root + "/" + relative).parent_path());
    std::ofstream(root + "/" + relative) << text;
  }
  std::vector<std::string> Run() { return IncludeCheck(graph, root).Run(); }

  // `dir` must stay declared before `root`, whose initialiser reads its path; members are
  // initialised in this order.
  testing::TempDir dir;
  std::string root = dir.Path();
  LayerGraph graph;
};

TEST_F(IncludeCheckTest, FilesBelongToTheTargetThatListsThemTheirSourceOrTheLowestLibraryOfTheirFolder) {
  const IncludeCheck check(graph, root);
  const struct {
    const char* file;
    std::set<std::string> owners;
  } cases[] = {
      {"src/core/Timer.cpp", {"core"}},
      {"src/core/Timer.hpp", {"core"}},  // beside its source
      {"src/core/Root.cpp", {"game"}},
      {"src/core/Root.hpp", {"core"}},          // listed by the lower library
      {"src/core/Event.hpp", {"core"}},         // header-only: the lowest
      {"tests/core/Cases.hpp", {"core_test"}},  // a program's own header
      {"src/world/Data.hpp", {}},               // a folder no target builds
  };
  for (const auto& c : cases) {
    EXPECT_EQ(check.OwnersOf(root + "/" + c.file), c.owners) << c.file;
  }
}

TEST_F(IncludeCheckTest, IncludesThatReachDownOrSidewaysToNothingPass) {
  // Settings.cpp belongs to services, which links core and reaches engine through it. <vector> and
  // Generated.hpp match no file of the tree and are passed over.
  Write("src/services/Settings.cpp",
        "#include \"services/Settings.hpp\"\n#include \"core/Root.hpp\"\n"
        "#include \"engine/Engine.hpp\"\n#include <vector>\n#include \"Generated.hpp\"\n");
  // Allowed although Root.hpp may not do the same: Root.cpp belongs to game, which links services,
  // while the header belongs to core.
  Write("src/core/Root.cpp", "#include \"core/Root.hpp\"\n#include \"services/Settings.hpp\"\n");
  Write("src/core/Root.hpp", "#include \"core/Event.hpp\"\n#include \"world/Data.hpp\"\n");
  // Cases.hpp is owned by the program core_test, which game_test does not link, and still gives no
  // finding.
  Write("tests/game/Root_test.cpp", "#include \"core/Cases.hpp\"\n#include \"services/Settings.hpp\"\n");
  EXPECT_EQ(Run(), std::vector<std::string>{});
}

TEST_F(IncludeCheckTest, AnIncludeUpTheLayersIsNamedWithItsLineAndBothLibraries) {
  Write("src/core/Root.hpp", "#pragma once\n\n  #  include \"services/Settings.hpp\"\n");
  Write("src/engine/Engine.cpp", "// the scene\n#include \"Engine.hpp\"\n#include \"core/Timer.hpp\"\n");
  // Only the second include is reported: core_test links core, which owns Root.hpp, but nothing
  // that leads to services.
  Write("tests/core/Timer_test.cpp", "#include \"core/Root.hpp\"\n#include \"services/Settings.hpp\"\n");
  const std::string tail =
      ", which it does not link (directly or through others): an include may only reach a "
      "library below its own";
  EXPECT_EQ(Run(), (std::vector<std::string>{
                       "src/core/Root.hpp:3: core includes \"services/Settings.hpp\" of services" + tail,
                       "src/engine/Engine.cpp:3: engine includes \"core/Timer.hpp\" of core" + tail,
                       "tests/core/Timer_test.cpp:2: core_test includes \"services/Settings.hpp\" of services" + tail,
                   }));
}

}  // namespace
}  // namespace kolva::layercheck
