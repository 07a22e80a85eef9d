// Fuzzes the preference store's reading of its file: any bytes on disk must
// open without a crash, and whatever was read must write back and read again
// to the same values.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/io/Log.hpp"
#include "platform/io/PreferenceStore.hpp"

namespace {

const std::string& Folder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "kolva-prefs-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::abort();
    }
    kolva::Log::SetLevel(kolva::LogLevel::Off);
    return pattern;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  const std::string& folder = Folder();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    fs::remove(entry.path(), ec);
  }
  {
    std::ofstream out(folder + "/" + kolva::PreferenceStore::FILE_NAME, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  kolva::PreferenceStore store(folder);
  const auto values = store.GetAll();
  store.SetString("fuzz", "1");
  kolva::PreferenceStore again(folder);
  for (const auto& [key, value] : values) {
    if (key != "fuzz" && again.GetString(key, "\x01missing") != value) {
      std::abort();
    }
  }
  return 0;
}
