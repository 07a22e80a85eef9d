#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kolva {

/// Collects the problems found while loading data files, one finished line
/// each: "<file>: <JSON path>: <what was expected>", for example
/// "data/templates/player.json: /components/1/m_JumpHeight: expected a number, got a string".
/// A loader fills one report for everything it reads and decides at the end
/// whether to go on (no errors) or to stop with the messages.
class DataReport final {
 public:
  DataReport();
  DataReport(const DataReport& other);
  DataReport& operator=(const DataReport& other);

  /// Adds "<file>: <path>: <text>"; an empty `path` stands for the whole file
  /// and is written "/".
  void AddError(std::string_view file, std::string_view path, std::string_view text);
  /// Adds a finished message as it is.
  void AddMessage(std::string message);

  bool HasErrors() const { return !m_Messages.empty(); }
  std::size_t GetErrorCount() const { return m_Messages.size(); }
  /// Every message in the order found; valid until the report changes.
  const std::vector<std::string>& GetMessages() const { return m_Messages; }
  /// Every message joined with newlines ("" when there is none).
  std::string ToString() const;

  /// Appends the messages of `other` (kept in their order).
  void Merge(const DataReport& other);
  void Clear() { m_Messages.clear(); }

  /// Writes every message as one error line of the log.
  void LogErrors() const;

  /// A number no other report of this run has (copies get a new one), so a
  /// value can remember which report it was already reported to.
  std::uint64_t GetId() const { return m_Id; }

 private:
  std::uint64_t m_Id;
  std::vector<std::string> m_Messages;
};

}  // namespace kolva
