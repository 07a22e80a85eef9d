// layercheck <graph file> <source root>: fails when the build's link graph
// has a cycle, a library links one of a higher layer, or a file includes a
// header of a target its own target does not link. The build writes the
// graph file at every configure.

#include <cstdio>
#include <string>

#include "IncludeCheck.hpp"
#include "LayerGraph.hpp"

int main(int argc, char** argv) {
  using namespace kolva::layercheck;
  if (argc != 3) {
    std::fprintf(stderr, "usage: layercheck <graph file> <source root>\n");
    return 2;
  }
  LayerGraph graph;
  std::string error;
  if (!LayerGraph::Load(argv[1], graph, error)) {
    std::fprintf(stderr, "layercheck: %s\n", error.c_str());
    return 2;
  }
  int problems = 0;
  for (const auto& cycle : graph.FindCycles()) {
    std::string path;
    for (const std::string& name : cycle) {
      path += (path.empty() ? "" : " -> ") + name;
    }
    std::fprintf(stderr, "%s links %s, which leads back to it: the libraries must form layers (%s)\n",
                 cycle.front().c_str(), cycle[1].c_str(), path.c_str());
    ++problems;
  }
  for (const std::string& message : graph.FindLayerBreaks()) {
    std::fprintf(stderr, "%s\n", message.c_str());
    ++problems;
  }
  for (const std::string& message : IncludeCheck(graph, argv[2]).Run()) {
    std::fprintf(stderr, "%s\n", message.c_str());
    ++problems;
  }
  if (problems > 0) {
    std::fprintf(stderr, "layercheck: %d problem(s)\n", problems);
    return 1;
  }
  std::printf("layercheck: %zu targets, no cycle, every link and include reaches down\n", graph.Targets().size());
  return 0;
}
