#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kolva {

/// A persistent map of string values by string key, kept in one file.
///
/// Every write goes through to disk at once and atomically (temporary file in
/// the same folder, fsync, rename, fsync of the folder), so a crash never
/// loses a value that was set. A file that cannot be read (truncated, not
/// UTF-8, wrong shape) is moved aside under a timestamped name, logged at
/// error level, and the store starts empty. A write that fails (read-only
/// folder, full disk) leaves the previous file byte for byte as it was, is
/// logged, and the value stays set in memory for the rest of the run; the
/// same failure again (same step, same system error) is not logged again
/// until a save has succeeded. Temporary files left by a save that was
/// killed before its rename are removed when the store is opened.
///
/// Owned by whoever opens it (the game's platform services); single-threaded.
class PreferenceStore final {
 public:
  /// Opens the store in `directory` (created if missing), file FILE_NAME.
  explicit PreferenceStore(const std::string& directory);

  static constexpr const char* FILE_NAME = "preferences.json";
  /// Temporary files of a save are named "." FILE_NAME "." and this many
  /// random characters, in the store's folder.
  static constexpr std::size_t TEMP_SUFFIX_LENGTH = 6;

  /// The default folder: $XDG_DATA_HOME/kolva, else ~/.local/share/kolva.
  static std::string DefaultDirectory();

  bool HasKey(const std::string& key) const;
  /// The stored value, or `defaultValue` when the key is absent.
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  /// Sets the value and writes the file. Returns false when the write failed
  /// (the value is still set in memory).
  bool SetString(const std::string& key, const std::string& value);
  /// Removes a key and writes the file; false when the write failed.
  bool DeleteKey(const std::string& key);

  /// Full path of the store file.
  const std::string& GetPath() const { return m_Path; }
  /// Where a corrupt file was moved at open, or empty.
  const std::string& GetQuarantinedPath() const { return m_QuarantinedPath; }
  const std::map<std::string, std::string>& GetAll() const { return m_Values; }

 private:
  /// Where a save failed.
  enum class SaveStage { CreateTemporary, Write, Rename };

  void RemoveLeftoverTemporaryFiles() const;
  void Load();
  /// Moves the unreadable file aside, logs `problem`, and empties the store.
  void MoveAside(const std::string& problem);
  bool Save();
  /// Logs a failed save once per stage and system error.
  void ReportSaveFailure(SaveStage stage, int error);

  std::string m_Directory;
  std::string m_Path;
  std::string m_QuarantinedPath;
  std::map<std::string, std::string> m_Values;
  std::vector<std::pair<SaveStage, int>> m_ReportedFailures;
};

}  // namespace kolva
