/*
 * Builds target graphs by hand or from a text file and asks them for link cycles, indirect
 * dependencies and links that break the layer order. Each graph is filled with targets, and with
 * layers where needed, before Finish is called; queries come after that. A graph read by Load is
 * queried straight away, without a call to Finish by the test.
 */
#include "LayerGraph.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "testkit/TempDir.hpp"

namespace kolva::layercheck {
namespace {

using Links = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Finish waits until all targets are in, since a link may name a target that is added later, as
// app does with game.
LayerGraph Graph(const Links& links) {
  LayerGraph graph;
  for (const auto& [name, to] : links) {
    graph.AddTarget({name, "STATIC_LIBRARY", "/src/" + name, {}, to});
  }
  graph.Finish();
  return graph;
}

// A cycle begins at the alphabetically first name of its group and repeats it at the end. In
// "round three" app leads into c but is not on the way round, so the result is a, b, c, a. Where a
// reaches c both directly and through b, the shorter a, c, a is given.
TEST(LayerGraphTest, EachGroupOfTargetsThatReachEachOtherIsOneCycleFromItsFirstName) {
  const struct {
    const char* what;
    Links links;
    std::vector<std::vector<std::string>> cycles;
  } cases[] = {
      {"layers", {{"app", {"game", "core"}}, {"game", {"core", "SDL2::SDL2"}}, {"core", {}}}, {}},
      {"two link each other", {{"core", {"services"}}, {"services", {"core"}}}, {{"core", "services", "core"}}},
      {"round three, entered from outside",
       {{"app", {"c"}}, {"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}},
       {{"a", "b", "c", "a"}}},
      {"the shortest way round", {{"a", {"b", "c"}}, {"b", {"c"}}, {"c", {"a"}}}, {{"a", "c", "a"}}},
      {"one links itself", {{"a", {"a"}}, {"b", {"a"}}}, {{"a", "a"}}},
      {"two apart", {{"a", {"b"}}, {"b", {"a"}}, {"x", {"y"}}, {"y", {"x"}}}, {{"a", "b", "a"}, {"x", "y", "x"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Graph(c.links).FindCycles(), c.cycles);
  }
}

// An imported name such as fmt::fmt is never added as a target, so it does not count as a
// dependency even when linked directly. A target does not depend on itself unless its links lead
// back to it.
TEST(LayerGraphTest, DependsOnFollowsLinksThroughOthersButNotImportedLibraries) {
  const LayerGraph graph = Graph({{"app", {"game"}}, {"game", {"core", "fmt::fmt"}}, {"core", {}}});
  EXPECT_TRUE(graph.DependsOn("app", "core"));
  EXPECT_TRUE(graph.DependsOn("game", "core"));
  EXPECT_FALSE(graph.DependsOn("core", "game"));
  EXPECT_FALSE(graph.DependsOn("core", "core"));
  EXPECT_FALSE(graph.DependsOn("game", "fmt::fmt"));
}

TEST(LayerGraphTest, ALibraryThatLinksAHigherLayerOrIsInNoLayerIsNamed) {
  // Folders of /src: platform/render and core (which also holds the root's
  // behaviour, a layer of its own above services), services, tools outside.
  const auto graph = [](std::vector<std::string> renderLinks, std::vector<std::string> servicesLinks) {
    // Only the links of render and services vary between the cases; the other targets stay fixed.
    // kolva_world has a folder under /src that no layer lists, so its finding turns up in every
    // case.
    LayerGraph g;
    g.AddTarget({"kolva_render", "STATIC_LIBRARY", "/src/platform/render", {}, std::move(renderLinks)});
    g.AddTarget({"kolva_core", "STATIC_LIBRARY", "/src/core", {}, {"kolva_render"}});
    g.AddTarget({"kolva_services", "STATIC_LIBRARY", "/src/services", {}, std::move(servicesLinks)});
    g.AddTarget({"kolva_game", "STATIC_LIBRARY", "/src/core", {}, {"kolva_services", "kolva_core"}});
    g.AddTarget({"kolva_world", "STATIC_LIBRARY", "/src/world", {}, {"kolva_core"}});
    g.AddTarget({"kolva_tool", "STATIC_LIBRARY", "/tools/tool", {}, {"kolva_game"}});
    g.AddTarget({"core_test", "EXECUTABLE", "/tests/core", {}, {"kolva_game"}});
    // Layers are listed from the lowest up and their position is their number: platform 0, core 1,
    // services 2, game 3. A layer's folder covers those below it, so /src/platform/render is in
    // platform. The last argument is the folder whose libraries must have a layer; tools and tests
    // lie outside it.
    g.SetLayers({{"platform", {"/src/platform"}, {}},
                 {"core", {"/src/core"}, {}},
                 {"services", {"/src/services"}, {}},
                 {"game", {}, {"kolva_game"}}},
                "/src");
    g.Finish();
    return g;
  };
  const std::string noWorld =
      "kolva_world (/src/world) is in no layer: add its folder, or the library, to the "
      "layers of src/CMakeLists.txt";
  const std::string tail =
      "), a layer above its own: a library links only libraries of its own layer and those "
      "below (the layers of src/CMakeLists.txt)";
  EXPECT_EQ(graph({}, {"kolva_core"}).FindLayerBreaks(), std::vector<std::string>{noWorld});
  // Render (0) links core (1), which is upwards and reported; core's own link down to render is
  // not.
  EXPECT_EQ(graph({"kolva_core"}, {"kolva_core"}).FindLayerBreaks(),
            (std::vector<std::string>{"kolva_render (platform) links kolva_core (core" + tail, noWorld}));
  EXPECT_EQ(graph({}, {"kolva_core", "kolva_game"}).FindLayerBreaks(),
            (std::vector<std::string>{"kolva_services (services) links kolva_game (game" + tail, noWorld}));
  const LayerGraph layers = graph({}, {});
  EXPECT_EQ(layers.LayerOf(*layers.Find("kolva_game")), 3);  // by name, before its folder
  EXPECT_EQ(layers.LayerOf(*layers.Find("kolva_core")), 1);
  EXPECT_EQ(layers.LayerOf(*layers.Find("kolva_tool")), -1);  // outside the layers' folder: not asked
}

TEST(LayerGraphTest, LoadsTheFileTheBuildWritesAndNamesALineItCannotRead) {
  const testing::TempDir dir;
  const std::string path = dir.Path() + "/targets.txt";
  // The source and link lines belong to the target line above them, and a link may come before its
  // target. A path runs to the end of its line, spaces included, as "core folder" shows. The
  // temporary stream closes at the end of the statement, so the text is on disk before Load reads
  // it.
  std::ofstream(path) << "target kolva_core STATIC_LIBRARY /repo/src/core folder\n"
                         "source /repo/src/core/Game.hpp\n"
                         "link kolva_scene\n"
                         "target kolva_scene STATIC_LIBRARY /repo/src/platform/scene\n"
                         "include /repo/src\n"
                         "layers /repo/src\n"
                         "layer platform folder /repo/src/platform\n"
                         "layer core folder /repo/src/core folder\n"
                         "layer core target kolva_extra\n";
  LayerGraph graph;
  std::string error;
  ASSERT_TRUE(LayerGraph::Load(path, graph, error)) << error;
  ASSERT_EQ(graph.Targets().size(), 2u);
  const Target* core = graph.Find("kolva_core");
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(core->sourceDir, "/repo/src/core folder");
  EXPECT_EQ(core->sources, std::vector<std::string>{"/repo/src/core/Game.hpp"});
  EXPECT_TRUE(graph.DependsOn("kolva_core", "kolva_scene"));
  EXPECT_EQ(graph.IncludeDirs(), std::vector<std::string>{"/repo/src"});
  // The layer lines number the layers as they appear, platform 0 and core 1. Core's second line
  // names a target that the graph does not hold, and the file still loads.
  EXPECT_EQ(graph.LayerOf(*core), 1);
  EXPECT_EQ(graph.LayerOf(*graph.Find("kolva_scene")), 0);

  std::ofstream(path) << "target a STATIC_LIBRARY /a\nlinks b\n";
  LayerGraph broken;
  EXPECT_FALSE(LayerGraph::Load(path, broken, error));
  EXPECT_EQ(error, path + ":2: expected a target, source, link, include or layer line");
  EXPECT_FALSE(LayerGraph::Load(dir.Path() + "/none.txt", broken, error));
}

}  // namespace
}  // namespace kolva::layercheck
