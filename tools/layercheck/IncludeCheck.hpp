#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "LayerGraph.hpp"

namespace kolva::layercheck {

/// Checks that every file of a target includes only headers of targets it
/// links (directly or through others), so that no include reaches up the
/// layers even where the link line would not notice (a header-only use).
///
/// Which target a file belongs to:
/// 1. the targets that list it among their sources (a header a library owns
///    although its .cpp is elsewhere, like core/Game.hpp, is listed);
/// 2. for a header, the targets of the source file of the same name beside it;
/// 3. otherwise the lowest libraries with sources in its folder (or the
///    nearest folder above that has some): in core/, where kolva_game builds
///    on kolva_core, a header-only type is kolva_core's.
/// A file of none (a folder no target builds yet) is not checked, and a
/// header of programs alone (test cases two test programs share) may be
/// included by any program: only libraries form layers.
class IncludeCheck final {
 public:
  /// `sourceRoot` is the repository; messages name files relative to it.
  IncludeCheck(const LayerGraph& graph, std::string sourceRoot);

  /// The targets `path` (absolute) belongs to; empty for none.
  std::set<std::string> OwnersOf(const std::string& path) const;

  /// Scans every C++ file under the source root (build trees and hidden
  /// folders skipped) and returns one message per include that reaches a
  /// target its file's target does not depend on.
  std::vector<std::string> Run() const;

 private:
  std::set<std::string> Lowest(const std::set<std::string>& targets) const;
  std::string Resolve(const std::string& includer, const std::string& include) const;
  bool Allowed(const std::set<std::string>& from, const std::set<std::string>& to) const;
  std::string Relative(const std::string& path) const;

  const LayerGraph& m_Graph;
  std::string m_SourceRoot;
  std::map<std::string, std::set<std::string>> m_Listed;      // file -> targets listing it
  std::map<std::string, std::set<std::string>> m_FolderLibs;  // folder -> libraries with sources there
  std::map<std::string, std::set<std::string>> m_FolderAll;   // folder -> any target with sources there
};

}  // namespace kolva::layercheck
