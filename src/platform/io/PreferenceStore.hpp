#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/io/AtomicFile.hpp"

namespace kolva {

/// A persistent map of string values by string key, kept in one file.
///
/// Saving. Every save replaces the file whole and atomically (AtomicFile:
/// temporary file in the same folder, fsync, rename, fsync of the folder), so
/// a kill at any moment leaves either the old file or the new one. A store
/// either saves at every change (the default) or, with SetDeferredSaves,
/// keeps its changes until Flush: the game flushes once at the end of each
/// step, so everything one step stored (a game over's "lastscore" and
/// "highscore") reaches the disk as one replacement, never half of it. A
/// save that fails (read-only folder, full disk) leaves the previous file
/// byte for byte as it was, is logged, and the values stay set in memory
/// for the rest of the run (the next change tries again); the same failure
/// again (same stage, same system error) is not logged again until a save
/// has succeeded. Temporary files left by a save that was killed before its
/// rename are removed when the store is opened.
///
/// Reading. Only a regular file of at most MAX_FILE_SIZE bytes is read (a
/// link to one is followed); anything else there (a FIFO, a device, a
/// folder, a larger file) and a file that is not a JSON object are moved
/// aside under a timestamped name with one error line, and the store starts
/// empty. Within the object every string value is kept; a number is kept as
/// its text ("highscore": 1500 reads as "1500"); a value of another type is
/// dropped with one error line naming its key, and the rest is kept.
///
/// Owned by whoever opens it (the game's platform services); single-threaded.
class PreferenceStore final {
 public:
  /// Opens the store in `directory` (created if missing), file FILE_NAME.
  explicit PreferenceStore(const std::string& directory);
  /// Saves what a deferred store has not saved yet.
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  static constexpr const char* FILE_NAME = "preferences.json";
  /// Temporary files of a save are named "." FILE_NAME "." and this many
  /// random characters, in the store's folder.
  static constexpr std::size_t TEMP_SUFFIX_LENGTH = 6;
  /// A larger file is not read (a few keys take a few hundred bytes).
  static constexpr std::size_t MAX_FILE_SIZE = 1024 * 1024;

  /// The default folder: $XDG_DATA_HOME/kolva, else ~/.local/share/kolva.
  static std::string DefaultDirectory();

  bool HasKey(const std::string& key) const;
  /// The stored value, or `defaultValue` when the key is absent.
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  /// Sets the value and saves (a deferred store at its next Flush). False
  /// when the save failed (the value is still set in memory); a deferred
  /// store returns true.
  bool SetString(const std::string& key, const std::string& value);
  /// Removes a key and saves, as SetString does.
  bool DeleteKey(const std::string& key);

  /// While on, changes wait for Flush (see the class comment); turning it
  /// off saves what is waiting.
  void SetDeferredSaves(bool deferred);
  bool IsDeferringSaves() const { return m_Deferred; }
  /// Saves the changes made since the last save, as one replacement of the
  /// file; does nothing (no file access) when there are none. False when
  /// the save failed.
  bool Flush();
  /// Whether changes wait for a Flush.
  bool HasUnsavedChanges() const { return m_Unsaved; }

  /// Called after every save that replaced the file (a browser build copies
  /// the folder to its persistent storage here). One callback; nullptr
  /// removes it.
  void SetOnSaved(std::function<void()> onSaved) { m_OnSaved = std::move(onSaved); }

  /// Full path of the store file.
  const std::string& GetPath() const { return m_Path; }
  /// Where a file that could not be read was moved at open, or empty.
  const std::string& GetQuarantinedPath() const { return m_QuarantinedPath; }
  /// Every value, by key in key order.
  const std::map<std::string, std::string>& GetAll() const { return m_Values; }

 private:
  void RemoveLeftoverTemporaryFiles() const;
  void Load();
  /// Reads the file into `text`; false, with the reason in `problem`,
  /// when it must not be read (see the class comment).
  bool ReadFile(std::string& text, std::string& problem) const;
  /// Takes the values of the document `text`; a problem with the whole.
  std::string TakeValues(const std::string& text);
  /// Moves the unreadable file aside, logs `problem`, and empties the store.
  void MoveAside(const std::string& problem);
  /// Records a change: saves now, or at the next Flush.
  bool Changed();
  bool Save();
  /// Logs a failed save once per stage and system error.
  void ReportSaveFailure(const AtomicWriteResult& result);

  std::string m_Directory;
  std::string m_Path;
  std::string m_QuarantinedPath;
  std::map<std::string, std::string> m_Values;
  bool m_Deferred = false;
  bool m_Unsaved = false;
  bool m_ToldOfSize = false;  // that a save has grown past MAX_FILE_SIZE
  std::function<void()> m_OnSaved;
  std::vector<std::pair<AtomicWriteStage, int>> m_ReportedFailures;
};

}  // namespace kolva
