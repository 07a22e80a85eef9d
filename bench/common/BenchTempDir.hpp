#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kolva {

/// Makes a fresh folder under the system temp dir for a benchmark's settings
/// and files and returns its path (empty when it cannot be made). The folder
/// is left behind: a benchmark run is short and the system cleans its temp dir.
inline std::string MakeBenchTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kolva-bench-XXXXXX").string();
  return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

}  // namespace kolva
