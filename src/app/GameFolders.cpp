/*
 * Resolves folders by probing the file system at the moment of each call. The path ProgramFile
 * returns is what FindData searches around, and the data folder FindData settles on is what
 * GeneratedFor looks inside. The probes use the error_code overloads, so a path that is absent or
 * cannot be read counts as not found instead of throwing.
 */
#include "app/GameFolders.hpp"

#include <unistd.h>

#include <array>
#include <filesystem>

#include "app/Version.hpp"
#include "platform/io/UserPaths.hpp"

#ifndef KOLVA_GENERATED_DATA_DIR
#define KOLVA_GENERATED_DATA_DIR "generated"
#endif

namespace kolva {

namespace fs = std::filesystem;

namespace {

/// Whether `folder` holds the game's data (its root record is there).
bool HoldsData(const fs::path& folder) {
  std::error_code ec;
  return fs::is_regular_file(folder / "game" / "root.json", ec);
}

}  // namespace

std::string GameFolders::ProgramFile(const std::string& argv0) {
  std::array<char, 4096> buffer{};
  // readlink writes no terminator, so the string is built from the returned length; a result of -1
  // falls through to argv0.
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length > 0) {
    return std::string(buffer.data(), static_cast<std::size_t>(length));
  }
  std::error_code ec;
  const fs::path absolute = fs::weakly_canonical(fs::path(argv0), ec);
  return ec ? argv0 : absolute.string();
}

std::string GameFolders::FindData(const std::string& requested, const std::string& programFile) {
  if (!requested.empty()) {
    return requested;
  }
  const fs::path folder = fs::path(programFile).parent_path();
  // The first match wins. For /opt/k/bin/kolva the candidates are /opt/k/share/kolva,
  // /opt/k/share/games/kolva, /opt/k/bin/data and /opt/k/data, in that order.
  for (const fs::path& candidate : {folder.parent_path() / INSTALLED_DATA, folder.parent_path() / DEBIAN_DATA,
                                    folder / "data", folder.parent_path() / "data"}) {
    if (HoldsData(candidate)) {
      return candidate.lexically_normal().string();
    }
  }
  return KOLVA_SOURCE_DATA_DIR;
}

std::string GameFolders::GeneratedFor(const std::string& dataDir) {
  const fs::path beside = fs::path(dataDir) / GENERATED;
  std::error_code ec;
  if (fs::is_directory(beside, ec)) {
    return beside.string();
  }
  return KOLVA_GENERATED_DATA_DIR;
}

std::string GameFolders::PrefsFor(const AppOptions& options) {
  return options.prefsDir.empty() ? UserPaths::DataDir() : options.prefsDir;
}

std::string GameFolders::StateFor(const AppOptions& options) {
  return options.prefsDir.empty() ? UserPaths::StateDir() : options.prefsDir;
}

}  // namespace kolva
