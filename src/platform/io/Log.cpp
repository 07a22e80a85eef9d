/*
 * Sends log lines to stderr, an optional rotating file and an optional listener, all through one
 * process-wide state. Write filters by level first, then holds the mutex while it calls the
 * listener and the logger. The level and the error count are atomics, so they are read and changed
 * without that mutex.
 */
#include "platform/io/Log.hpp"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>

namespace kolva {

namespace {

constexpr std::size_t LOG_FILE_BYTES = 1024 * 1024;
constexpr std::size_t LOG_FILE_COUNT = 3;

struct LogState {
  std::mutex mutex;
  std::shared_ptr<spdlog::logger> logger;
  Log::Listener listener;
  std::atomic<LogLevel> level{LogLevel::Info};
  std::atomic<std::uint64_t> errors{0};
};

// Built on first use, so logging works even from code that runs during static initialization.
LogState& State() {
  static LogState state;
  return state;
}

// Creates the logger on first use; call it with the state's mutex held, as nothing here guards the
// creation.
std::shared_ptr<spdlog::logger>& Logger(LogState& state) {
  if (!state.logger) {
    auto sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    state.logger = std::make_shared<spdlog::logger>("kolva", sink);
    state.logger->set_pattern("%H:%M:%S.%e [%l] %v");
    // Lets everything through, because Write has already applied the level filter.
    state.logger->set_level(spdlog::level::trace);
    state.logger->flush_on(spdlog::level::info);
  }
  return state.logger;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return spdlog::level::debug;
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Error:
      return spdlog::level::err;
    case LogLevel::Off:
      return spdlog::level::off;
  }
  return spdlog::level::info;
}

}  // namespace

bool Log::OpenFile(const std::string& path) {
  LogState& state = State();
  std::error_code ec;
  const std::filesystem::path file(path);
  if (file.has_parent_path()) {
    // An error here is not checked: if the folder is missing, opening the file below throws and is
    // reported there.
    std::filesystem::create_directories(file.parent_path(), ec);
  }
  try {
    auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, LOG_FILE_BYTES, LOG_FILE_COUNT);
    sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    // Released when the try block is left, before the handler calls Error, which locks the same
    // mutex again in Write.
    const std::lock_guard lock(state.mutex);
    Logger(state)->sinks().push_back(std::move(sink));
  } catch (const spdlog::spdlog_ex& e) {
    Error("Cannot open the log file {0}: {1}", path, e.what());
    return false;
  }
  return true;
}

std::uint64_t Log::GetErrorCount() {
  return State().errors.load();
}

void Log::CountError() {
  State().errors.fetch_add(1, std::memory_order_relaxed);
}

void Log::SetLevel(LogLevel level) {
  State().level = level;
}

LogLevel Log::GetLevel() {
  return State().level;
}

bool Log::ParseLevel(std::string_view text, LogLevel& out) {
  if (text == "debug") {
    out = LogLevel::Debug;
  } else if (text == "info") {
    out = LogLevel::Info;
  } else if (text == "error") {
    out = LogLevel::Error;
  } else if (text == "off") {
    out = LogLevel::Off;
  } else {
    return false;
  }
  return true;
}

void Log::Write(LogLevel level, std::string_view message) {
  LogState& state = State();
  // Levels are ordered, so a setting of Off drops Debug, Info and Error alike; Off itself is not a
  // level to write at.
  if (level < state.level || level == LogLevel::Off) {
    return;
  }
  const std::lock_guard lock(state.mutex);
  if (state.listener) {
    // Runs under the mutex, so a listener that logs or calls SetListener would deadlock.
    state.listener(level, message);
  }
  // The message is passed as an argument: it is never read as a format.
  Logger(state)->log(ToSpd(level), "{}", message);
}

void Log::SetListener(Listener listener) {
  LogState& state = State();
  const std::lock_guard lock(state.mutex);
  state.listener = std::move(listener);
}

}  // namespace kolva
