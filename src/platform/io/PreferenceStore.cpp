#include "platform/io/PreferenceStore.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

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

// Writes all of `data` to `fd`; false on any error.
bool WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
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

void PreferenceStore::RemoveLeftoverTemporaryFiles() const {
  // A save killed between mkstemp and rename leaves its temporary file; no
  // later save reuses the name, so without this they pile up.
  const std::string prefix = std::string(".") + FILE_NAME + ".";
  const std::size_t length = prefix.size() + TEMP_SUFFIX_LENGTH;
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(m_Directory, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code typeError;
    if (name.size() == length && name.starts_with(prefix) && it->is_regular_file(typeError) &&
        fs::remove(it->path(), typeError)) {
      ++removed;
    }
  }
  if (removed > 0) {
    Log::Info("Removed {0} temporary file(s) of an interrupted save from {1}", removed, m_Directory);
  }
}

std::string PreferenceStore::DefaultDirectory() {
  return UserPaths::DataDir();
}

void PreferenceStore::Load() {
  std::ifstream in(m_Path, std::ios::binary);
  std::string problem;
  if (!in) {
    std::error_code statError;
    if (fs::symlink_status(m_Path, statError).type() == fs::file_type::not_found) {
      return;  // first start: nothing stored yet
    }
    // There but not openable (no permission, a broken link): the first save
    // would replace it, so it is moved aside like a corrupt one.
    MoveAside(std::strerror(errno));
    return;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  in.close();
  try {
    const nlohmann::json doc = nlohmann::json::parse(buffer.str());
    if (!doc.is_object()) {
      problem = "expected an object of string values";
    } else {
      for (const auto& [key, value] : doc.items()) {
        if (!value.is_string()) {
          problem = "the value of '" + key + "' is not a string";
          break;
        }
        m_Values[key] = value.get<std::string>();
      }
    }
  } catch (const nlohmann::json::exception& e) {
    problem = e.what();
  }
  if (problem.empty()) {
    return;
  }
  MoveAside(problem);
}

void PreferenceStore::MoveAside(const std::string& problem) {
  m_Values.clear();
  // Keep the unreadable file for a human to look at, under a name that no
  // later start will read or overwrite.
  std::string aside = m_Path + ".corrupt-" + Timestamp();
  std::error_code ec;
  for (int n = 1; fs::exists(aside, ec) && n < 100; ++n) {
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
  return Save();
}

bool PreferenceStore::DeleteKey(const std::string& key) {
  if (m_Values.erase(key) == 0) {
    return true;
  }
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

  std::string temp = m_Directory + "/." + FILE_NAME + "." + std::string(TEMP_SUFFIX_LENGTH, 'X');
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    ReportSaveFailure(SaveStage::CreateTemporary, errno);
    return false;
  }
  const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
  const int writeErrno = errno;
  ::close(fd);
  if (!written) {
    ::unlink(temp.c_str());
    ReportSaveFailure(SaveStage::Write, writeErrno);
    return false;
  }
  if (::rename(temp.c_str(), m_Path.c_str()) != 0) {
    const int renameErrno = errno;
    ::unlink(temp.c_str());
    ReportSaveFailure(SaveStage::Rename, renameErrno);
    return false;
  }
  m_ReportedFailures.clear();  // a later failure is news again
  // Make the rename itself durable.
  const int dirFd = ::open(m_Directory.c_str(), O_RDONLY | O_DIRECTORY);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

void PreferenceStore::ReportSaveFailure(SaveStage stage, int error) {
  // Every change of a setting saves: a folder that stays read-only or a disk
  // that stays full would repeat the same line at every change.
  const std::pair<SaveStage, int> kind{stage, error};
  if (std::find(m_ReportedFailures.begin(), m_ReportedFailures.end(), kind) != m_ReportedFailures.end()) {
    return;
  }
  m_ReportedFailures.push_back(kind);
  const char* what = stage == SaveStage::CreateTemporary ? "cannot create a temporary file"
                     : stage == SaveStage::Write         ? "cannot write a temporary file"
                                                         : "cannot replace the file";
  std::error_code ec;
  if (fs::exists(m_Path, ec)) {
    Log::Error("Cannot write the preferences file {0} ({1}: {2}); the previous file is kept", m_Path, what,
               std::strerror(error));
  } else {
    Log::Error(
        "Cannot write the preferences file {0} ({1}: {2}); there is no saved file, so the settings last only "
        "until the game quits",
        m_Path, what, std::strerror(error));
  }
}

}  // namespace kolva
