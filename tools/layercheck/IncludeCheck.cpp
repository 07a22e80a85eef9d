/*
 * Finds quoted includes that reach a library the including file's targets do not depend on. The
 * constructor indexes the sources of the graph's targets by file and by folder. Run then lists the
 * C++ files under the root and, for each include it can resolve, asks OwnersOf for both ends and
 * compares them through the graph. Paths are matched as strings, so they go through Normal before
 * they are used as keys. The graph is held by reference and must outlive the checker.
 */
#include "IncludeCheck.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

namespace kolva::layercheck {

namespace fs = std::filesystem;

namespace {

// Works on the text alone: a/../b/x.hpp becomes b/x.hpp, and symbolic links are not followed.
std::string Normal(const fs::path& path) {
  return path.lexically_normal().string();
}

bool IsCppFile(const fs::path& path) {
  const std::string ext = path.extension().string();
  return ext == ".cpp" || ext == ".cc" || ext == ".hpp" || ext == ".h" || ext == ".inl";
}

bool IsHeader(const fs::path& path) {
  const std::string ext = path.extension().string();
  return ext == ".hpp" || ext == ".h" || ext == ".inl";
}

std::string Join(const std::set<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    text += (text.empty() ? "" : " or ") + name;
  }
  return text;
}

}  // namespace

IncludeCheck::IncludeCheck(const LayerGraph& graph, std::string sourceRoot)
    : m_Graph(graph), m_SourceRoot(Normal(fs::path(std::move(sourceRoot)))) {
  for (const Target& target : graph.Targets()) {
    for (const std::string& source : target.sources) {
      const fs::path path(Normal(source));
      m_Listed[path.string()].insert(target.name);
      const std::string folder = path.parent_path().string();
      m_FolderAll[folder].insert(target.name);
      // Libraries are also kept apart so that OwnersOf can prefer them to a program in the same
      // folder.
      if (target.IsLibrary()) {
        m_FolderLibs[folder].insert(target.name);
      }
    }
  }
}

// Keeps the targets that build on no other member of the set: of kolva_core and kolva_game, where
// the second depends on the first, only kolva_core stays. Targets unrelated to each other all
// stay.
std::set<std::string> IncludeCheck::Lowest(const std::set<std::string>& targets) const {
  std::set<std::string> lowest;
  for (const std::string& candidate : targets) {
    const bool buildsOnAnother = std::any_of(targets.begin(), targets.end(), [&](const std::string& other) {
      return other != candidate && m_Graph.DependsOn(candidate, other);
    });
    if (!buildsOnAnother) {
      lowest.insert(candidate);
    }
  }
  return lowest;
}

std::set<std::string> IncludeCheck::OwnersOf(const std::string& file) const {
  const fs::path path(Normal(file));
  if (const auto it = m_Listed.find(path.string()); it != m_Listed.end()) {
    return Lowest(it->second);
  }
  if (IsHeader(path)) {
    for (const char* ext : {".cpp", ".cc"}) {
      fs::path source = path;
      source.replace_extension(ext);
      if (const auto it = m_Listed.find(source.string()); it != m_Listed.end()) {
        return Lowest(it->second);
      }
    }
  }
  // The length test ends the climb once the folder's path is shorter than the root's.
  for (fs::path folder = path.parent_path(); folder.string().size() >= m_SourceRoot.size();
       folder = folder.parent_path()) {
    if (const auto it = m_FolderLibs.find(folder.string()); it != m_FolderLibs.end()) {
      return Lowest(it->second);
    }
    if (const auto it = m_FolderAll.find(folder.string()); it != m_FolderAll.end()) {
      // No library has sources in this folder, so its programs are all returned, without picking a
      // lowest one.
      return it->second;
    }
    // The top folder is its own parent, so without this check a root of "/" would loop for ever.
    if (folder == folder.parent_path()) {
      break;
    }
  }
  return {};
}

std::string IncludeCheck::Resolve(const std::string& includer, const std::string& include) const {
  std::error_code ec;
  // The includer's folder is tried first, then the include directories in their order, as
  // compilers do for quoted includes; the first hit decides.
  const fs::path beside = fs::path(includer).parent_path() / include;
  if (fs::is_regular_file(beside, ec)) {
    return Normal(beside);
  }
  for (const std::string& dir : m_Graph.IncludeDirs()) {
    const fs::path candidate = fs::path(dir) / include;
    if (fs::is_regular_file(candidate, ec)) {
      return Normal(candidate);
    }
  }
  return {};
}

bool IncludeCheck::Allowed(const std::set<std::string>& from, const std::set<std::string>& to) const {
  // One permitted pair is enough, so a file with several owners passes if any of them is, or
  // depends on, an owner of the header.
  for (const std::string& a : from) {
    for (const std::string& b : to) {
      if (a == b || m_Graph.DependsOn(a, b)) {
        return true;
      }
    }
  }
  return false;
}

std::string IncludeCheck::Relative(const std::string& path) const {
  return fs::path(path).lexically_relative(m_SourceRoot).string();
}

std::vector<std::string> IncludeCheck::Run() const {
  // Includes in angle brackets do not match and so are not checked.
  static const std::regex INCLUDE(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(m_SourceRoot, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (ec) {
      break;
    }
    const fs::path& path = it->path();
    if (it->is_directory(ec)) {
      const std::string name = path.filename().string();
      // A CMakeCache.txt marks a build tree. Disabling the recursion skips only what is inside;
      // the walk goes on with the next entry.
      if (name.starts_with(".") || fs::exists(path / "CMakeCache.txt", ec)) {
        it.disable_recursion_pending();
      }
      continue;
    }
    if (IsCppFile(path)) {
      files.push_back(Normal(path));
    }
  }
  // Directory iteration has no specified order, so sorting keeps the messages in the same order
  // from run to run.
  std::sort(files.begin(), files.end());

  std::vector<std::string> messages;
  for (const std::string& file : files) {
    const std::set<std::string> owners = OwnersOf(file);
    if (owners.empty()) {
      continue;
    }
    std::ifstream in(file);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      std::smatch match;
      if (!std::regex_search(line, match, INCLUDE)) {
        continue;
      }
      const std::string include = match[1].str();
      const std::string target = Resolve(file, include);
      if (target.empty()) {
        continue;  // generated, or not the project's
      }
      // Headers of programs alone (a table of cases two test programs
      // share) have no layer: each program that includes one compiles it.
      std::set<std::string> reached;
      for (const std::string& name : OwnersOf(target)) {
        if (const Target* t = m_Graph.Find(name); t != nullptr && t->IsLibrary()) {
          reached.insert(name);
        }
      }
      if (reached.empty() || Allowed(owners, reached)) {
        continue;
      }
      messages.push_back(Relative(file) + ":" + std::to_string(number) + ": " + Join(owners) + " includes \"" +
                         include + "\" of " + Join(reached) + ", which it does not link (directly or through " +
                         "others): an include may only reach a library below its own");
    }
  }
  return messages;
}

}  // namespace kolva::layercheck
