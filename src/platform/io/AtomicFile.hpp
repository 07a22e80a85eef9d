#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kolva {

/// The steps of an atomic write, in the order they run.
enum class AtomicWriteStage {
  None,             ///< nothing failed
  CreateTemporary,  ///< creating the temporary file beside the target
  Write,            ///< writing the text into it
  FlushFile,        ///< fsync of the temporary file
  Rename,           ///< renaming it over the target
  FlushFolder,      ///< fsync of the folder, which makes the rename durable
};

/// How an atomic write ended.
struct AtomicWriteResult {
  /// The stage that failed, or None.
  AtomicWriteStage FailedStage = AtomicWriteStage::None;
  /// The system error of that stage (errno), 0 when nothing failed.
  int Error = 0;
  /// True once the rename has happened: the target holds the new text
  /// (a failure at FlushFolder leaves it replaced, only perhaps not yet
  /// durable across a power cut).
  bool Replaced = false;

  bool Ok() const { return FailedStage == AtomicWriteStage::None; }
  /// "cannot write a temporary file: No space left on device"; empty when Ok.
  std::string Describe() const;
};

/// Writes whole files so that a reader never sees half of one: the text goes
/// to a temporary file beside the target (named "." + the target's name +
/// "." + six random characters), is flushed to the disk, and is renamed over
/// the target; then the folder is flushed too. A failed write leaves
/// whatever was at the target as it was and removes the temporary file.
///
/// The one writer of every file the game replaces whole: the preference
/// store, run and difficulty reports, anything a later feature writes.
/// Stateless apart from the test seam below; any thread.
class AtomicFile final {
 public:
  /// Who may read the new file.
  enum class Access {
    Shared,   ///< as the user's umask makes ordinary files (0666 & ~umask)
    Private,  ///< the user alone (0600)
  };

  /// Writes `text` to `path`. The result names the stage that failed.
  static AtomicWriteResult Write(const std::string& path, std::string_view text, Access access = Access::Shared);
  /// The same; false, with the stage and reason in `error`, on failure.
  static bool Write(const std::string& path, std::string_view text, std::string& error);

  /// Removes the temporary files that writes of `path` killed before their
  /// rename left beside it (no later write reuses their names). Returns how
  /// many were removed.
  static int RemoveLeftoverTemporaries(const std::string& path);

  /// Test seam: what happens at one system call of a write.
  enum class Fault {
    None,  ///< the call runs
    Fail,  ///< the call fails with the error the hook gave
    Kill,  ///< the process dies just before it (a write dies halfway):
           ///< the writer returns at once and leaves the disk as a killed
           ///< process would, temporary file and all
  };
  /// Called before each system call of every write with its stage; sets
  /// `error` for Fail.
  using FaultHook = std::function<Fault(AtomicWriteStage stage, int& error)>;
  /// Installs the hook for all writes of the process (tests only; none by
  /// default, pass nullptr to remove it). Not thread-safe.
  static void SetFaultHook(FaultHook hook);
};

/// The stage's words for a message ("cannot replace the file").
const char* DescribeStage(AtomicWriteStage stage);

}  // namespace kolva
