#pragma once

#include <string>

#include "app/AppOptions.hpp"

namespace kolva {

/// Where the program finds its data and where it keeps the player's files.
///
/// The data (records, templates, sprites, sound tables...) is `--data DIR`;
/// else, for an installed copy, `share/kolva` beside the program's `bin/`
/// folder (/usr/local/bin/kolva reads /usr/local/share/kolva), or
/// `share/games/kolva` beside Debian's `games/` (/usr/games/kolva, the
/// package, reads /usr/share/games/kolva); else a `data/` folder
/// beside the program or one level above it (a build folder inside the
/// checkout); else the data of the checkout the program was built from.
///
/// What the build makes from the data (the sound, music and video clips and
/// the build's version text, under `audio/`, `video/` and `text/`) is in
/// `<data>/generated` when the data has one (an installed copy, a copy of
/// the data packaged with its clips), else in the build folder's
/// `generated/`.
///
/// The player's files: settings and scores in $XDG_DATA_HOME/kolva
/// (~/.local/share/kolva), the analytics events and the log file in
/// $XDG_STATE_HOME/kolva (~/.local/state/kolva); `--prefs-dir DIR` puts all
/// of them in DIR instead.
struct GameFolders final {
  /// The data folder for the `--data` value `requested` (may be empty) and
  /// the program file `programFile` (ProgramFile gives it).
  static std::string FindData(const std::string& requested, const std::string& programFile);
  /// The running program's own file: /proc/self/exe where the system has
  /// it, else `argv0` made absolute.
  static std::string ProgramFile(const std::string& argv0);

  /// The folder of what the build made from the data in `dataDir`.
  static std::string GeneratedFor(const std::string& dataDir);
  /// The generated sound and music clips for `dataDir`.
  static std::string AudioFor(const std::string& dataDir) { return GeneratedFor(dataDir) + "/audio"; }
  /// The generated video clips for `dataDir`.
  static std::string VideoFor(const std::string& dataDir) { return GeneratedFor(dataDir) + "/video"; }

  /// The folder of the settings file (settings and scores).
  static std::string PrefsFor(const AppOptions& options);
  /// The folder of the analytics events and the log file.
  static std::string StateFor(const AppOptions& options);

  /// The folder an installed copy keeps its data in, below the prefix.
  static constexpr const char* INSTALLED_DATA = "share/kolva";
  /// The same in Debian's layout for games (the package).
  static constexpr const char* DEBIAN_DATA = "share/games/kolva";
  /// The folder of the generated files inside a data folder that has them.
  static constexpr const char* GENERATED = "generated";
};

}  // namespace kolva
