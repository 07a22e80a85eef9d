/*
 * Finds a shared library on disk, loads it and hands out the one backend object it exports. Get
 * runs Load once, and Load tries the paths from Candidates in order until one exists. That file
 * alone decides the outcome, and the backend or the error text stays in a static for later calls.
 */
#include "platform/video/VideoBackendModule.hpp"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/video/VideoBackend.hpp"

#ifndef KOLVA_VIDEO_BACKEND_MODULE
#define KOLVA_VIDEO_BACKEND_MODULE "libkolva_video_ffmpeg.so"
#endif

namespace kolva {

namespace {

struct Loaded {
  const VideoBackend* backend = nullptr;
  std::string error;
};

std::vector<std::string> Candidates() {
  namespace fs = std::filesystem;
  const fs::path build(KOLVA_VIDEO_BACKEND_MODULE);
  std::vector<std::string> paths;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Only the file name of the build path is used here: with the default name, a program at
    // /opt/game/kolva gives /opt/game/libkolva_video_ffmpeg.so.
    paths.push_back((exe.parent_path() / build.filename()).string());
  }
  if (paths.empty() || paths.front() != build.string()) {
    paths.push_back(build.string());
  }
  return paths;
}

Loaded Load() {
  Loaded result;
  std::string tried;
  for (const std::string& path : Candidates()) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
      tried += (tried.empty() ? "" : ", ") + path;
      continue;
    }
    // Never closed: decoders made by it may live until the program ends.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // A file that exists but does not load ends the search, so the error names it and no later
    // candidate hides it.
    if (module == nullptr) {
      const char* why = ::dlerror();
      result.error = "the video module " + path + " cannot be loaded: " + (why != nullptr ? why : "unknown error");
      return result;
    }
    const auto entry = reinterpret_cast<VideoBackendEntry>(::dlsym(module, VIDEO_BACKEND_ENTRY));
    result.backend = entry != nullptr ? entry() : nullptr;
    if (result.backend == nullptr) {
      result.error = "the video module " + path + " has no video backend (" + VIDEO_BACKEND_ENTRY + ")";
    }
    return result;
  }
  result.error = "there is no video module (looked for " + tried + ")";
  return result;
}

}  // namespace

const VideoBackend* VideoBackendModule::Get(std::string& error) {
  static std::once_flag once;
  static Loaded loaded;
  std::call_once(once, [] { loaded = Load(); });
  // On success the caller's string is left untouched.
  if (loaded.backend == nullptr) {
    error = loaded.error;
  }
  return loaded.backend;
}

}  // namespace kolva
