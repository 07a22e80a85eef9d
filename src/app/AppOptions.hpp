#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/InputScript.hpp"
#include "flow/RunRecording.hpp"
#include "platform/time/CalendarDate.hpp"

namespace kolva {

/// What the command line asked for. Filled by ParseCommandLine.
struct AppOptions final {
  bool headless = false;
  int frames = -1;  ///< steps to run before exiting; -1 runs until closed
  std::uint64_t seed = 1;
  std::string dataDir;   ///< empty: found beside the program or in the source tree
  std::string prefsDir;  ///< empty: the user's data directory
  std::string logLevel = "info";
  std::string deviceLanguage;
  /// --date (or the script's date line): the day today's run is of, in
  /// place of the system clock's (UTC).
  std::optional<CalendarDate> today;  ///< a POSIX locale overriding the detected one
  std::string screenshot;             ///< PNG written after the last frame
  std::string windowed;               ///< "WxH"
  bool fullscreen = false;
  std::string safeArea;  ///< "L,T,R,B" margins in pixels
  bool developer = false;
  bool checkData = false;
  /// What to play: the --input script, then the --press and --key short
  /// forms appended to it. Its seed, when it has one, is in `seed` already.
  InputScript script;
  std::string inputFile;  ///< --input, already read into `script` (or `watch`)
  /// --input of a run's recording (the results' Watch, the stored best daily
  /// run): the game goes straight into that run, played again.
  std::optional<RunRecording> watch;
  std::string recordFile;  ///< --record: what the player did, as a script
  std::string reportFile;  ///< --report: the end-of-run report (JSON)
  /// --shot STEP:FILE: a PNG of the frame right after that step.
  struct Shot final {
    std::uint64_t step = 0;
    std::string file;
  };
  std::vector<Shot> shots;
  std::string showPanel;  ///< a panel to put on screen (PreviewPanelNames), or empty
  /// --world N: level N of the cycle scrolls on its own (0: the showcase).
  int world = 0;
  /// --loop L: the loop the --world level is played in.
  int loop = 1;
  /// --autoplay: the bot plays, pressing through the scripted input.
  bool autoplay = false;
  /// --autoplay-delay N: steps between what the bot sees and its presses.
  int autoplayDelay = 0;
  /// --player SKILL: the bot plays as a person of that skill (HumanPlayer's
  /// names); empty: as itself. Implies `autoplay`.
  std::string player;
  /// --difficulty-report FILE: plays `runs` runs from `seed` on (and again
  /// with the bot's reaction delayed) and writes the Markdown tables.
  std::string difficultyReport;
  int runs = 10;
  /// --jobs N: processes the difficulty report shares its runs among (0:
  /// DEFAULT_REPORT_JOBS).
  int jobs = 0;
};

/// Result of parsing: either options to run with, or an exit code (help,
/// version, or a usage error already printed).
struct ParseResult final {
  std::optional<AppOptions> options;
  int exitCode = 0;
};

/// Parses argv and reads the --input script. Prints help, the version or a
/// usage error itself; a usage error (an unknown option, a malformed number,
/// a script line that cannot be read) exits with code 2.
ParseResult ParseCommandLine(int argc, char** argv);

}  // namespace kolva
