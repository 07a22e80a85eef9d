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

/// The build's targets and their direct links, as written by the build
/// (tools/layercheck/CMakeLists.txt writes it at every configure).
class LayerGraph final {
 public:
  /// Reads a graph file: lines "target <name> <type> <dir>", then that
  /// target's "source <path>" and "link <name>" lines, and "include <dir>"
  /// lines naming include folders. False, with `error`, when it cannot.
  static bool Load(const std::string& path, LayerGraph& out, std::string& error);

  /// Adds a target; call Finish once all are in.
  void AddTarget(Target target);
  /// Adds a folder includes are resolved against.
  void AddIncludeDir(std::string dir) { m_IncludeDirs.push_back(std::move(dir)); }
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

 private:
  std::vector<std::string> LinksOf(const std::string& name) const;

  std::vector<Target> m_Targets;
  std::map<std::string, std::size_t, std::less<>> m_Index;
  std::map<std::string, std::set<std::string>> m_Reach;
  std::vector<std::string> m_IncludeDirs;
};

}  // namespace kolva::layercheck
