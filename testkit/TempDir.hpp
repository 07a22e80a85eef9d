#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kolva::testing {

/// A fresh folder under the system temp dir for a test's or a benchmark's
/// files, removed with everything in it when the object goes. Path() is
/// empty when the folder could not be made.
class TempDir final {
 public:
  TempDir() {
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::temp_directory_path(ec);
    std::string pattern = ((ec ? std::filesystem::path("/tmp") : root) / "kolva-test-XXXXXX").string();
    m_Path = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
  }
  ~TempDir() {
    if (!m_Path.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(m_Path, ec);
    }
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return m_Path; }
  /// The path of `name` inside the folder.
  std::string File(const std::string& name) const { return m_Path + "/" + name; }

 private:
  std::string m_Path;
};

}  // namespace kolva::testing
