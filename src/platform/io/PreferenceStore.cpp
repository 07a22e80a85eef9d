#include "platform/io/PreferenceStore.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/io/Log.hpp"
#include "platform/io/UserPaths.hpp"

namespace kolva {

namespace {

namespace fs = std::filesystem;

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
  return buffer;
}

/// What a file that is not a regular one is, for the message.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) {
    return "a folder";
  }
  if (S_ISFIFO(mode)) {
    return "a FIFO";
  }
  if (S_ISCHR(mode) || S_ISBLK(mode)) {
    return "a device";
  }
  if (S_ISSOCK(mode)) {
    return "a socket";
  }
  return "not a regular file";
}

/// Closes a file descriptor when it goes out of scope.
class FileCloser final {
 public:
  explicit FileCloser(int fd) : m_Fd(fd) {}
  ~FileCloser() { ::close(m_Fd); }
  FileCloser(const FileCloser&) = delete;
  FileCloser& operator=(const FileCloser&) = delete;

 private:
  int m_Fd;
};

/// Shortens a value for a message.
std::string Excerpt(const std::string& text) {
  constexpr std::size_t LIMIT = 60;
  return text.size() <= LIMIT ? text : text.substr(0, LIMIT) + "...";
}

}  // namespace

PreferenceStore::PreferenceStore(const std::string& directory)
    : m_Directory(directory), m_Path(directory + "/" + FILE_NAME) {
  std::error_code ec;
  fs::create_directories(m_Directory, ec);
  if (ec) {
    Log::Error("Cannot create the preferences folder {0}: {1}", m_Directory, ec.message());
  }
  RemoveLeftoverTemporaryFiles();
  Load();
}

PreferenceStore::~PreferenceStore() {
  // A destructor that threw would end the program: a save that fails here
  // (out of memory, say) is reported and the settings stay as last saved.
  try {
    Flush();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kolva: the settings could not be saved on exit: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "kolva: the settings could not be saved on exit\n");
  }
}

void PreferenceStore::RemoveLeftoverTemporaryFiles() const {
  // A save killed between creating its temporary file and the rename leaves
  // the file; no later save reuses the name, so without this they pile up.
  const int removed = AtomicFile::RemoveLeftoverTemporaries(m_Path);
  if (removed > 0) {
    Log::Info("Removed {0} temporary file(s) of an interrupted save from {1}", removed, m_Directory);
  }
}

std::string PreferenceStore::DefaultDirectory() {
  return UserPaths::DataDir();
}

bool PreferenceStore::ReadFile(std::string& text, std::string& problem) const {
  // Non-blocking, so a FIFO put in the file's place cannot hold the start-up.
  const int fd = ::open(m_Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    problem = std::strerror(errno);
    return false;
  }
  const FileCloser closer(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    problem = std::strerror(errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    problem = std::string(KindOf(info.st_mode)) + ", not a regular file";
    return false;
  }
  const auto tooLarge = [&problem](std::size_t size) {
    problem = "larger than 1 MiB (" + std::to_string(size) + " bytes)";
    return false;
  };
  if (static_cast<std::uintmax_t>(info.st_size) > MAX_FILE_SIZE) {
    return tooLarge(static_cast<std::size_t>(info.st_size));
  }
  // Read one byte past the limit: a file that grew since fstat is refused too.
  text.resize(MAX_FILE_SIZE + 1);
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      problem = std::strerror(errno);
      return false;
    }
    if (n == 0) {
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (done > MAX_FILE_SIZE) {
    return tooLarge(done);
  }
  text.resize(done);
  return true;
}

void PreferenceStore::Load() {
  std::error_code statError;
  if (fs::symlink_status(m_Path, statError).type() == fs::file_type::not_found) {
    return;  // first start: nothing stored yet
  }
  std::string text;
  std::string problem;
  if (!ReadFile(text, problem)) {
    // Unreadable, or something that must not be read: the first save would
    // replace it, so it is moved aside like a corrupt file.
    MoveAside(problem);
    return;
  }
  problem = TakeValues(text);
  if (!problem.empty()) {
    MoveAside(problem);
  }
}

std::string PreferenceStore::TakeValues(const std::string& text) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    return e.what();
  }
  if (!doc.is_object()) {
    return "expected an object of string values";
  }
  for (const auto& [key, value] : doc.items()) {
    if (value.is_string()) {
      m_Values[key] = value.get<std::string>();
    } else if (value.is_number()) {
      // A hand-edited "highscore": 1500 means the text 1500.
      m_Values[key] = value.dump();
    } else {
      Log::Error("Preferences file {0}: the value of \"{1}\" is {2} ({3}), not a string; dropped it and kept the rest",
                 m_Path, key, value.type_name(),
                 Excerpt(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
    }
  }
  return std::string();
}

void PreferenceStore::MoveAside(const std::string& problem) {
  m_Values.clear();
  // Keep the unreadable file for a human to look at, under a name that no
  // later start will read or overwrite.
  std::string aside = m_Path + ".corrupt-" + Timestamp();
  std::error_code ec;
  for (int n = 1; fs::exists(fs::symlink_status(aside, ec)) && n < 100; ++n) {
    aside = m_Path + ".corrupt-" + Timestamp() + "-" + std::to_string(n);
  }
  fs::rename(m_Path, aside, ec);
  if (ec) {
    Log::Error("Preferences file {0} is unreadable ({1}) and could not be moved aside: {2}", m_Path, problem,
               ec.message());
    return;
  }
  m_QuarantinedPath = aside;
  Log::Error("Preferences file {0} is unreadable ({1}); moved it to {2} and starting from defaults", m_Path, problem,
             aside);
}

bool PreferenceStore::HasKey(const std::string& key) const {
  return m_Values.count(key) != 0;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
  const auto it = m_Values.find(key);
  return it != m_Values.end() ? it->second : defaultValue;
}

bool PreferenceStore::SetString(const std::string& key, const std::string& value) {
  m_Values[key] = value;
  return Changed();
}

bool PreferenceStore::DeleteKey(const std::string& key) {
  if (m_Values.erase(key) == 0) {
    return true;
  }
  return Changed();
}

bool PreferenceStore::Changed() {
  m_Unsaved = true;
  return m_Deferred ? true : Flush();
}

void PreferenceStore::SetDeferredSaves(bool deferred) {
  m_Deferred = deferred;
  if (!deferred) {
    Flush();
  }
}

bool PreferenceStore::Flush() {
  if (!m_Unsaved) {
    return true;
  }
  // A failed save is not retried at every flush (a full disk would be
  // written to at every step): the next change tries again.
  m_Unsaved = false;
  return Save();
}

bool PreferenceStore::Save() {
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : m_Values) {
    doc[key] = value;
  }
  std::string text;
  try {
    // Replace invalid UTF-8 rather than fail: a value is never lost for it.
    text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  } catch (const nlohmann::json::exception& e) {
    Log::Error("Cannot encode the preferences: {0}", e.what());
    return false;
  }
  if (text.size() > MAX_FILE_SIZE && !m_ToldOfSize) {
    m_ToldOfSize = true;
    Log::Error("The preferences file {0} has grown to {1} bytes; past 1 MiB the next start will not read it", m_Path,
               text.size());
  }
  const AtomicWriteResult result = AtomicFile::Write(m_Path, text, AtomicFile::Access::Private);
  if (result.Replaced) {
    m_ReportedFailures.clear();  // a later failure is news again
    if (m_OnSaved) {
      m_OnSaved();
    }
  }
  if (!result.Ok()) {
    ReportSaveFailure(result);
  }
  return result.Ok();
}

void PreferenceStore::ReportSaveFailure(const AtomicWriteResult& result) {
  // Every change of a setting saves: a folder that stays read-only or a disk
  // that stays full would repeat the same line at every change.
  const std::pair<AtomicWriteStage, int> kind{result.FailedStage, result.Error};
  if (std::find(m_ReportedFailures.begin(), m_ReportedFailures.end(), kind) != m_ReportedFailures.end()) {
    return;
  }
  m_ReportedFailures.push_back(kind);
  const std::string what = result.Describe();
  std::error_code ec;
  if (result.Replaced) {
    Log::Error("Saved the preferences file {0}, but a power cut could still lose the save ({1})", m_Path, what);
  } else if (fs::exists(m_Path, ec)) {
    Log::Error("Cannot write the preferences file {0} ({1}); the previous file is kept", m_Path, what);
  } else {
    Log::Error(
        "Cannot write the preferences file {0} ({1}); there is no saved file, so the settings last only "
        "until the game quits",
        m_Path, what);
  }
}

}  // namespace kolva
