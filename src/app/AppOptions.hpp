#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kolva {

/// What the command line asked for. Filled by ParseCommandLine.
struct AppOptions final {
  bool headless = false;
  int frames = -1;  ///< steps to run before exiting; -1 runs until closed
  std::uint64_t seed = 1;
  std::string dataDir;   ///< empty: found beside the program or in the source tree
  std::string prefsDir;  ///< empty: the user's data directory
  std::string logLevel = "info";
  std::string deviceLanguage;  ///< a POSIX locale overriding the detected one
  std::string screenshot;      ///< PNG written after the last frame
  std::string windowed;        ///< "WxH"
  bool fullscreen = false;
  std::string safeArea;  ///< "L,T,R,B" margins in pixels
  bool developer = false;
  bool checkData = false;
  /// Scripted input: pointer presses at these steps.
  std::vector<int> presses;
  /// Scripted input: (step, key name) key presses.
  std::vector<std::pair<int, std::string>> keys;
};

/// Result of parsing: either options to run with, or an exit code (help,
/// version, or a usage error already printed).
struct ParseResult final {
  std::optional<AppOptions> options;
  int exitCode = 0;
};

/// Parses argv. Prints help, the version or a usage error itself.
ParseResult ParseCommandLine(int argc, char** argv);

}  // namespace kolva
