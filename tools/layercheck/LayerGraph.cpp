/*
 * Parses a line-based graph file into targets, include folders and ordered layers, then answers
 * questions about which target links which. Loading ends with Finish, which expands direct links
 * into a set of reachable names per target. DependsOn and FindCycles read those sets, so targets
 * added afterwards need another Finish. LinksOf drops links to names that are no target, and the
 * reach, cycle and layer code all go through it. FindLayerBreaks does not use the reach sets: it
 * compares layer positions, 0 being the lowest.
 */
#include "LayerGraph.hpp"

#include <algorithm>
#include <deque>
#include <fstream>
#include <sstream>

namespace kolva::layercheck {

// The first word of a line picks its handling, and a target stays open in `current` until the next
// target line or the end of the file. Results go straight into `out`, which is not cleared first
// and may be partly filled when this returns false.
bool LayerGraph::Load(const std::string& path, LayerGraph& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be read (configure the build first)";
    return false;
  }
  Target current;
  bool haveTarget = false;
  std::vector<Layer> layers;
  std::string layerRoot;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty()) {
      continue;
    }
    const std::size_t space = line.find(' ');
    const std::string key = line.substr(0, space);
    // Without a space the whole line is the key. The check matters because npos + 1 wraps to 0,
    // which would make `rest` the entire line.
    const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
    if (key == "target") {
      if (haveTarget) {
        out.AddTarget(std::move(current));
      }
      current = Target{};
      std::istringstream fields(rest);
      fields >> current.name >> current.type;
      // The folder takes the remainder of the line, so a path with spaces stays whole.
      std::getline(fields >> std::ws, current.sourceDir);
      // A target line without a name opens nothing, so a source or link line after it ends in the
      // error branch.
      haveTarget = !current.name.empty();
    } else if (key == "source" && haveTarget) {
      current.sources.push_back(rest);
    } else if (key == "link" && haveTarget) {
      current.links.push_back(rest);
    } else if (key == "include") {
      out.AddIncludeDir(rest);
    } else if (key == "layers") {
      layerRoot = rest;
    } else if (key == "layer") {
      std::istringstream fields(rest);
      std::string name;
      std::string kind;
      std::string member;
      fields >> name >> kind;
      std::getline(fields >> std::ws, member);
      // Only the last layer is compared, so the lines of one layer must be adjacent; a name that
      // comes back later starts a second layer at a higher index.
      if (layers.empty() || layers.back().name != name) {
        layers.push_back({name, {}, {}});
      }
      if (kind == "folder") {
        layers.back().folders.push_back(member);
      } else if (kind == "target") {
        layers.back().targets.push_back(member);
      } else {
        error = path + ":" + std::to_string(number) + ": expected \"folder\" or \"target\" after the layer's name";
        return false;
      }
    } else {
      error = path + ":" + std::to_string(number) + ": expected a target, source, link, include or layer line";
      return false;
    }
  }
  // The last target has no following target line to close it.
  if (haveTarget) {
    out.AddTarget(std::move(current));
  }
  out.SetLayers(std::move(layers), std::move(layerRoot));
  out.Finish();
  return true;
}

void LayerGraph::SetLayers(std::vector<Layer> layers, std::string root) {
  m_Layers = std::move(layers);
  m_LayerRoot = std::move(root);
}

// The index is the size before the push, and the name is read before the move. With a duplicate
// name both targets stay in the list, but lookups find the later one.
void LayerGraph::AddTarget(Target target) {
  m_Index[target.name] = m_Targets.size();
  m_Targets.push_back(std::move(target));
}

// The pointer leads into m_Targets, so adding a target can invalidate it.
const Target* LayerGraph::Find(std::string_view name) const {
  const auto it = m_Index.find(name);
  return it != m_Index.end() ? &m_Targets[it->second] : nullptr;
}

std::vector<std::string> LayerGraph::LinksOf(const std::string& name) const {
  std::vector<std::string> links;
  if (const Target* target = Find(name)) {
    for (const std::string& link : target->links) {
      if (Find(link) != nullptr) {
        links.push_back(link);
      }
    }
  }
  return links;
}

void LayerGraph::Finish() {
  m_Reach.clear();
  for (const Target& target : m_Targets) {
    // Everything reachable over one link or more; a target reaches itself
    // only through a cycle.
    std::set<std::string>& reach = m_Reach[target.name];
    std::vector<std::string> stack = LinksOf(target.name);
    while (!stack.empty()) {
      const std::string next = stack.back();
      stack.pop_back();
      // A name already in the set has been expanded before; skipping it is what ends the walk when
      // links form a cycle.
      if (!reach.insert(next).second) {
        continue;
      }
      for (std::string& link : LinksOf(next)) {
        stack.push_back(std::move(link));
      }
    }
  }
}

bool LayerGraph::DependsOn(const std::string& from, const std::string& to) const {
  const auto it = m_Reach.find(from);
  return it != m_Reach.end() && it->second.contains(to);
}

std::vector<std::vector<std::string>> LayerGraph::FindCycles() const {
  std::vector<std::string> names;
  for (const Target& target : m_Targets) {
    names.push_back(target.name);
  }
  // Sorting makes the report independent of the file's order and makes `start` the first name of
  // its group.
  std::sort(names.begin(), names.end());
  std::set<std::string> reported;
  std::vector<std::vector<std::string>> cycles;
  for (const std::string& start : names) {
    if (reported.contains(start) || !DependsOn(start, start)) {
      continue;
    }
    std::set<std::string> group{start};
    for (const std::string& other : names) {
      // Two targets share a group when each reaches the other. With a -> b -> c -> a and c -> d, d
      // is left out because it does not lead back to a.
      if (DependsOn(start, other) && DependsOn(other, start)) {
        group.insert(other);
      }
    }
    reported.insert(group.begin(), group.end());
    // The shortest way round from `start`, inside the group.
    std::map<std::string, std::string> cameFrom;
    std::deque<std::string> queue{start};
    std::string last;
    while (!queue.empty() && last.empty()) {
      const std::string at = queue.front();
      queue.pop_front();
      for (const std::string& link : LinksOf(at)) {
        if (link == start) {
          last = at;
          break;
        }
        // The first visit in a breadth-first search is the shortest, so an entry in cameFrom is
        // not overwritten.
        if (group.contains(link) && !cameFrom.contains(link)) {
          cameFrom[link] = at;
          queue.push_back(link);
        }
      }
    }
    std::vector<std::string> path{start};
    // Walks back from `last`, inserting each name right after `start`. For a -> b -> c -> a,
    // `last` is c: the path grows from a to a, c and then a, b, c before the closing a is added.
    for (std::string at = last; at != start; at = cameFrom[at]) {
      path.insert(path.begin() + 1, at);
    }
    path.push_back(start);
    cycles.push_back(std::move(path));
  }
  return cycles;
}

namespace {

// Whether `dir` is `folder` or inside it.
bool IsWithin(const std::string& dir, const std::string& folder) {
  // The slash test keeps siblings apart: "/src/core2" starts with "/src/core" but is not inside
  // it.
  return dir == folder || (dir.starts_with(folder) && dir.size() > folder.size() && dir[folder.size()] == '/');
}

}  // namespace

// A layer that names the target wins at once, even if a folder of an earlier layer already
// matched.
int LayerGraph::LayerOf(const Target& target) const {
  int best = -1;
  std::size_t bestLength = 0;
  for (std::size_t i = 0; i < m_Layers.size(); ++i) {
    const Layer& layer = m_Layers[i];
    if (std::find(layer.targets.begin(), layer.targets.end(), target.name) != layer.targets.end()) {
      return static_cast<int>(i);
    }
    for (const std::string& folder : layer.folders) {
      // The longest matching folder is the nearest: "/src/game/ui" beats "/src/game". At equal
      // length the later layer wins.
      if (IsWithin(target.sourceDir, folder) && folder.size() >= bestLength) {
        best = static_cast<int>(i);
        bestLength = folder.size();
      }
    }
  }
  return best;
}

std::vector<std::string> LayerGraph::FindLayerBreaks() const {
  std::vector<std::string> messages;
  if (m_Layers.empty()) {
    return messages;
  }
  for (const Target& target : m_Targets) {
    if (!target.IsLibrary()) {
      continue;
    }
    const int layer = LayerOf(target);
    if (layer < 0) {
      // Libraries outside the layers' folder may stay unlayered, and an empty root turns this
      // message off.
      if (!m_LayerRoot.empty() && IsWithin(target.sourceDir, m_LayerRoot)) {
        messages.push_back(target.name + " (" + target.sourceDir + ") is in no layer: add its folder, or the " +
                           "library, to the layers of src/CMakeLists.txt");
      }
      continue;
    }
    for (const std::string& link : LinksOf(target.name)) {
      const Target* other = Find(link);
      const int otherLayer = other != nullptr ? LayerOf(*other) : -1;
      // A link to a target in no layer gives -1, which is never above the library's own layer.
      if (otherLayer > layer) {
        const auto name = [this](int i) { return m_Layers[static_cast<std::size_t>(i)].name; };
        messages.push_back(target.name + " (" + name(layer) + ") links " + link + " (" + name(otherLayer) +
                           "), a layer above its own: a library links only libraries of its own layer and those " +
                           "below (the layers of src/CMakeLists.txt)");
      }
    }
  }
  return messages;
}

}  // namespace kolva::layercheck
