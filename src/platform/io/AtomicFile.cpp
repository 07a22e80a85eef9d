/*
 * Replaces a file's whole content by way of a temporary file in the target's own folder. Each
 * write builds one short-lived Writer, whose Run goes through the stages in order and stops at the
 * first failure, recorded in the result that is handed back. Before its system call, a stage
 * consults the process-wide fault hook, the only state that writes share. Cleanup rests with the
 * Writer's destructor, so early returns need none of their own.
 */
#include "platform/io/AtomicFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

namespace kolva {

namespace {

namespace fs = std::filesystem;

// Used both to build the name and to recognise leftovers. mkstemp needs its pattern to end in six
// X characters, so a smaller value makes creation fail.
constexpr std::size_t RANDOM_CHARACTERS = 6;

AtomicFile::FaultHook& Hook() {
  static AtomicFile::FaultHook hook;
  return hook;
}

/// Asks the test seam about the next system call; Fault::None without one.
AtomicFile::Fault Consult(AtomicWriteStage stage, int& error) {
  const AtomicFile::FaultHook& hook = Hook();
  return hook ? hook(stage, error) : AtomicFile::Fault::None;
}

// A bare "save.json" has an empty parent path, which can be neither opened nor listed, so "."
// stands in for it.
fs::path FolderOf(const fs::path& target) {
  return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

std::string TemporaryPrefix(const fs::path& target) {
  return "." + target.filename().string() + ".";
}

/// One write, its stages in order; the destructor removes the temporary
/// file unless it was renamed or the process "died" (test seam).
class Writer final {
 public:
  explicit Writer(const std::string& path) : m_Target(path), m_Folder(FolderOf(m_Target)) {}
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  // The descriptor is still open here only when a stage between creation and the flush stopped the
  // write.
  ~Writer() {
    if (m_Fd >= 0) {
      ::close(m_Fd);
    }
    if (!m_Temporary.empty() && !m_Killed) {
      ::unlink(m_Temporary.c_str());
    }
  }

  AtomicWriteResult Run(std::string_view text, AtomicFile::Access access) {
    if (!CreateTemporary(access) || !WriteAll(text) || !FlushFile() || !Rename()) {
      return m_Result;
    }
    // Outside the chain above because the target is already replaced: a failure here sets
    // FailedStage while Replaced stays true.
    FlushFolder();
    return m_Result;
  }

 private:
  /// Runs the test seam for `stage`; false when the call must not run.
  bool Allowed(AtomicWriteStage stage) {
    // The error reported when a hook returns Fail without setting one.
    int error = EIO;
    switch (Consult(stage, error)) {
      case AtomicFile::Fault::None:
        return true;
      case AtomicFile::Fault::Fail:
        return Failed(stage, error);
      case AtomicFile::Fault::Kill:
        m_Killed = true;
        return Failed(stage, EINTR);
    }
    return true;
  }

  // Always returns false, so a stage can record its failure and leave in one statement.
  bool Failed(AtomicWriteStage stage, int error) {
    m_Result.FailedStage = stage;
    m_Result.Error = error;
    return false;
  }

  bool CreateTemporary(AtomicFile::Access access) {
    if (!Allowed(AtomicWriteStage::CreateTemporary)) {
      return false;
    }
    std::string pattern = (m_Folder / (TemporaryPrefix(m_Target) + std::string(RANDOM_CHARACTERS, 'X'))).string();
    m_Fd = ::mkstemp(pattern.data());
    if (m_Fd < 0) {
      return Failed(AtomicWriteStage::CreateTemporary, errno);
    }
    // Stored only once mkstemp has succeeded, so the destructor never unlinks a name this write
    // did not create.
    m_Temporary = std::move(pattern);
    if (access == AtomicFile::Access::Shared) {
      // mkstemp makes the file private; the result is an ordinary file, as
      // the user's umask makes them.
      const mode_t mask = ::umask(0);
      ::umask(mask);
      ::fchmod(m_Fd, 0666 & ~mask);
    }
    return true;
  }

  bool WriteAll(std::string_view text) {
    // A write may be short: if 4 of 10 bytes are taken, the next pass sends the other 6. Each pass
    // consults the hook again, also after EINTR. Empty text skips the loop and yields an empty
    // file.
    while (!text.empty()) {
      if (!Allowed(AtomicWriteStage::Write)) {
        if (m_Killed) {
          // A kill in the middle of writing leaves the first half behind.
          [[maybe_unused]] const ssize_t half = ::write(m_Fd, text.data(), text.size() / 2);
        }
        return false;
      }
      const ssize_t written = ::write(m_Fd, text.data(), text.size());
      if (written < 0) {
        if (errno == EINTR) {
          continue;
        }
        return Failed(AtomicWriteStage::Write, errno);
      }
      text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
  }

  bool FlushFile() {
    if (!Allowed(AtomicWriteStage::FlushFile)) {
      return false;
    }
    const bool flushed = ::fsync(m_Fd) == 0;
    // Saved before close, which may overwrite errno.
    const int error = errno;
    const int closed = ::close(m_Fd);
    // Cleared even on failure, or the destructor would close the number again, perhaps after
    // another thread had reused it.
    m_Fd = -1;
    if (!flushed) {
      return Failed(AtomicWriteStage::FlushFile, error);
    }
    if (closed != 0) {
      // A network file system may report a lost write only here.
      return Failed(AtomicWriteStage::FlushFile, errno);
    }
    return true;
  }

  bool Rename() {
    if (!Allowed(AtomicWriteStage::Rename)) {
      return false;
    }
    // Must follow FlushFile: renaming unflushed data could leave an incomplete target after a
    // power cut.
    if (::rename(m_Temporary.c_str(), m_Target.c_str()) != 0) {
      return Failed(AtomicWriteStage::Rename, errno);
    }
    m_Temporary.clear();
    m_Result.Replaced = true;
    return true;
  }

  void FlushFolder() {
    if (!Allowed(AtomicWriteStage::FlushFolder)) {
      return;
    }
    const int folderFd = ::open(m_Folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (folderFd < 0) {
      Failed(AtomicWriteStage::FlushFolder, errno);
      return;
    }
    if (::fsync(folderFd) != 0) {
      Failed(AtomicWriteStage::FlushFolder, errno);
    }
    ::close(folderFd);
  }

  // Declared before m_Folder, whose initialiser reads it.
  fs::path m_Target;
  fs::path m_Folder;
  std::string m_Temporary;  // until renamed
  int m_Fd = -1;
  bool m_Killed = false;
  AtomicWriteResult m_Result;
};

}  // namespace

const char* DescribeStage(AtomicWriteStage stage) {
  switch (stage) {
    case AtomicWriteStage::None:
      return "written";
    case AtomicWriteStage::CreateTemporary:
      return "cannot create a temporary file";
    case AtomicWriteStage::Write:
      return "cannot write a temporary file";
    case AtomicWriteStage::FlushFile:
      return "cannot flush a temporary file to the disk";
    case AtomicWriteStage::Rename:
      return "cannot replace the file";
    case AtomicWriteStage::FlushFolder:
      return "replaced the file but cannot flush its folder to the disk";
  }
  return "unknown stage";
}

std::string AtomicWriteResult::Describe() const {
  if (Ok()) {
    return std::string();
  }
  return std::string(DescribeStage(FailedStage)) + ": " + std::strerror(Error);
}

AtomicWriteResult AtomicFile::Write(const std::string& path, std::string_view text, Access access) {
  Writer writer(path);
  return writer.Run(text, access);
}

// False does not prove that the old text remains: a failed folder flush also returns it. On
// success `error` is left untouched.
bool AtomicFile::Write(const std::string& path, std::string_view text, std::string& error) {
  const AtomicWriteResult result = Write(path, text);
  if (result.Ok()) {
    return true;
  }
  error = result.Describe();
  return false;
}

int AtomicFile::RemoveLeftoverTemporaries(const std::string& path) {
  const fs::path target(path);
  const std::string prefix = TemporaryPrefix(target);
  // For "save.json" the prefix ".save.json." has 11 characters, so only names of exactly 17 match.
  // A write of the same path still in progress matches too, so call this when none is running.
  const std::size_t length = prefix.size() + RANDOM_CHARACTERS;
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(FolderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Kept apart from `ec`, so an entry that cannot be examined or removed is skipped without
    // ending the loop.
    std::error_code typeError;
    if (name.size() == length && name.starts_with(prefix) && it->is_regular_file(typeError) &&
        fs::remove(it->path(), typeError)) {
      ++removed;
    }
  }
  return removed;
}

void AtomicFile::SetFaultHook(FaultHook hook) {
  Hook() = std::move(hook);
}

}  // namespace kolva
