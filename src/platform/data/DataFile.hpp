#pragma once

#include <string>
#include <string_view>

#include "platform/data/DataNode.hpp"
#include "platform/data/DataValue.hpp"

namespace kolva {

class DataReport;

/// One parsed JSON data file: owns the value tree and the name messages use.
/// Parsing never throws: a file that cannot be read gives one message
/// "<file>: cannot be read (...)", invalid JSON one message
/// "<file>: line L, column C: invalid JSON: <what is wrong>", and a duplicate
/// key in an object or nesting deeper than MAX_DEPTH one message
/// "<file>: <JSON path>: <what was expected>"; the document is then empty (null).
class DataFile final {
 public:
  /// Deepest nesting of arrays and objects accepted.
  static constexpr int MAX_DEPTH = 128;

  DataFile() = default;
  /// Not copyable or movable: views point at the file's name and values.
  /// Keep a file in a std::unique_ptr to move it around.
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  /// Reads and parses the file at `path`; messages name it `displayName`
  /// (`path` itself when empty). False, after adding to `report`, on failure.
  bool Load(const std::string& path, DataReport& report, const std::string& displayName = {});
  /// Parses `text`; messages name it `name`. False, after adding to `report`,
  /// on failure.
  bool Parse(std::string_view text, std::string name, DataReport& report);

  /// Whether the last Load/Parse succeeded.
  bool IsLoaded() const { return m_Loaded; }
  /// The name messages use.
  const std::string& GetName() const { return m_Name; }
  /// The document root (null when not loaded).
  const DataValue& GetRootValue() const { return m_Root; }
  /// A view of the root whose errors go to `report`. The view is valid while
  /// this file and `report` live, until the next Load/Parse.
  DataNode GetRoot(DataReport& report) const;

 private:
  DataValue m_Root;
  std::string m_Name;
  bool m_Loaded = false;
};

}  // namespace kolva
