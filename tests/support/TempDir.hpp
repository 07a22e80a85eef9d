#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kolva::testing {

/// A fresh folder under the system temp dir, removed with everything in it.
class TempDir final {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kolva-test-XXXXXX").string();
    m_Path = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_Path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return m_Path; }

 private:
  std::string m_Path;
};

}  // namespace kolva::testing
