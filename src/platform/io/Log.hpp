#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace kolva {

enum class LogLevel { Debug, Info, Error, Off };

/// The game's log: info and error lines to stderr and, once a file is set, to
/// a rotating file. Formats are compile-time fmt strings ("{0}"); data is only
/// ever an argument, never the format. Safe to call before Init (stderr only).
class Log final {
 public:
  /// Adds the rotating file `path` (created with its folder) beside stderr.
  /// Returns false, and logs why, when the file cannot be opened.
  static bool OpenFile(const std::string& path);
  /// Lines below `level` are dropped.
  static void SetLevel(LogLevel level);
  static LogLevel GetLevel();
  /// Parses "debug", "info", "error" or "off"; false when it is none of them.
  static bool ParseLevel(std::string_view text, LogLevel& out);

  /// Writes one finished line.
  static void Write(LogLevel level, std::string_view message);

  template <class... Args>
  static void Debug(fmt::format_string<Args...> format, Args&&... args) {
    if (GetLevel() <= LogLevel::Debug) {
      Write(LogLevel::Debug, fmt::format(format, std::forward<Args>(args)...));
    }
  }
  template <class... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    if (GetLevel() <= LogLevel::Info) {
      Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
  }
  template <class... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) {
    CountError();
    if (GetLevel() <= LogLevel::Error) {
      Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }
  }

  /// How many error lines were asked for since the program started, those
  /// the level filter dropped included (a data check fails on any).
  static std::uint64_t GetErrorCount();

  /// Called with every line written (after the level filter), on the thread
  /// that wrote it. One listener at a time; pass nullptr to remove it. Tests
  /// use LogCapture instead of calling this.
  using Listener = std::function<void(LogLevel, std::string_view)>;
  static void SetListener(Listener listener);

 private:
  static void CountError();
};

}  // namespace kolva
