#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kolva {

/// Text resources loaded by name from the data folder: the resource "name"
/// is the file `<dataDir>/text/<name>.txt`. A name may only hold letters,
/// digits, '_' and '-', so it can never reach outside that folder.
class TextResources final {
 public:
  explicit TextResources(std::string dataDir);

  /// The whole text of the resource (UTF-8, a leading byte-order mark
  /// removed), or nullopt after logging an error when the name is not allowed
  /// or the file cannot be read.
  std::optional<std::string> Load(std::string_view name) const;

  /// Whether `name` is a well-formed resource name.
  static bool IsValidName(std::string_view name);

  const std::string& GetDataDir() const { return m_DataDir; }

 private:
  std::string m_DataDir;
};

}  // namespace kolva
