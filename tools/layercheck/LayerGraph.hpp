#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kolva::layercheck {

/// One target of the build as the layering check sees it.
struct Target {
  std::string name;
  /// CMake's type: STATIC_LIBRARY, EXECUTABLE, INTERFACE_LIBRARY...
  std::string type;
  /// Absolute folder of the CMakeLists.txt that made it.
  std::string sourceDir;
  /// Absolute paths of its sources (headers listed among them too).
  std::vector<std::string> sources;
  /// Names it links directly; those that are no target of the graph
  /// (imported libraries such as SDL2::SDL2) are ignored.
  std::vector<std::string> links;

  bool IsLibrary() const { return type.ends_with("_LIBRARY"); }
};

/// One layer of the game's libraries: the folders whose libraries it holds
/// and the libraries it holds by name (where a folder holds two layers).
struct Layer {
  std::string name;
  std::vector<std::string> folders;
  std::vector<std::string> targets;
};

/// The build's targets and their direct links, as written by the build
/// (tools/layercheck/CMakeLists.txt writes it at every configure), and the
/// layers of src/CMakeLists.txt, lowest first.
class LayerGraph final {
 public:
  /// Reads a graph file: lines "target <name> <type> <dir>", then that
  /// target's "source <path>" and "link <name>" lines; "include <dir>" lines
  /// naming include folders; "layers <dir>", the folder the layers cover,
  /// then "layer <name> folder <dir>" and "layer <name> target <name>" lines,
  /// lowest layer first. False, with `error`, when it cannot.
  static bool Load(const std::string& path, LayerGraph& out, std::string& error);

  /// Adds a target; call Finish once all are in.
  void AddTarget(Target target);
  /// Adds a folder includes are resolved against.
  void AddIncludeDir(std::string dir) { m_IncludeDirs.push_back(std::move(dir)); }
  /// Sets the layers, lowest first, and the folder whose every library must
  /// be in one.
  void SetLayers(std::vector<Layer> layers, std::string root);
  /// Works out what each target reaches through its links.
  void Finish();

  const std::vector<Target>& Targets() const { return m_Targets; }
  const std::vector<std::string>& IncludeDirs() const { return m_IncludeDirs; }
  /// The target named `name`, or nullptr.
  const Target* Find(std::string_view name) const;
  /// Whether `from` links `to`, directly or through other targets.
  bool DependsOn(const std::string& from, const std::string& to) const;

  /// Every cycle of links, one per group of targets that reach each other:
  /// the path round it from its first target by name, ending where it
  /// started ("a", "b", "a"). Empty when the links form a DAG.
  std::vector<std::vector<std::string>> FindCycles() const;

  /// The index of the layer `target` is in: the layer that names it, else
  /// the one with the nearest folder holding its CMakeLists.txt; -1 for none.
  int LayerOf(const Target& target) const;
  /// One message per library that links a library of a higher layer, and
  /// per library under the layers' folder that is in no layer.
  std::vector<std::string> FindLayerBreaks() const;

 private:
  std::vector<std::string> LinksOf(const std::string& name) const;

  std::vector<Target> m_Targets;
  std::map<std::string, std::size_t, std::less<>> m_Index;
  std::map<std::string, std::set<std::string>> m_Reach;
  std::vector<std::string> m_IncludeDirs;
  std::vector<Layer> m_Layers;
  std::string m_LayerRoot;
};

}  // namespace kolva::layercheck
