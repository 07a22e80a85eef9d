// CLI11 is costly to compile: it is included here and nowhere else.
#include <CLI/CLI.hpp>
#include <charconv>
#include <deque>
#include <functional>
#include <iostream>
#include <limits>

#include "app/AppOptions.hpp"
#include "app/BuildVersion.hpp"
#include "platform/backend/sdl/SdlWindow.hpp"
#include "platform/ui/UiSystem.hpp"

namespace kolva {

namespace {

/// Exit code of a usage error.
constexpr int USAGE_ERROR = 2;

/// The widest line of --help: an 80-column terminal shows it whole.
constexpr std::size_t HELP_WIDTH = 79;
/// Where the descriptions of --help start.
constexpr std::size_t HELP_COLUMN = 28;

/// The output size when neither --windowed nor the script names one.
constexpr int DEFAULT_WIDTH = 1280;
constexpr int DEFAULT_HEIGHT = 720;

/// Said after an error of CLI11's own (an unknown option, a missing value),
/// on the same line.
constexpr const char* HELP_HINT = " (kolva --help lists the options)";

/// Whole-number options, read once CLI11 has parsed the line, so a bad value
/// is answered in the game's words ("--world expects a whole number, 1 or
/// more, got '0'") with its real bounds.
class WholeNumbers final {
 public:
  /// Adds `name` to `app`; its value, when given, is read into `out` by
  /// Read: decimal digits only, from `min` to `max`. `what` (may be empty)
  /// words what the number is in the error, in place of its bounds.
  template <typename T>
  CLI::Option* Add(CLI::App& app, const std::string& name, T& out, T min, T max, const std::string& description,
                   const std::string& what = {}) {
    Entry& entry = m_Entries.emplace_back();
    entry.name = name;
    entry.min = static_cast<std::uint64_t>(min);
    entry.max = static_cast<std::uint64_t>(max);
    entry.what = !what.empty() ? what : Bounds(entry.min, entry.max, std::numeric_limits<T>::max());
    entry.store = [&out](std::uint64_t value) { out = static_cast<T>(value); };
    entry.option = app.add_option(name, entry.text, description)->type_name("N");
    return entry.option;
  }

  /// Reads every given value; false after one line on stderr for the first
  /// that is not a whole number in its bounds.
  bool Read() const {
    for (const Entry& entry : m_Entries) {
      if (entry.option->count() == 0) {
        continue;
      }
      std::uint64_t value = 0;
      const char* begin = entry.text.data();
      const char* end = begin + entry.text.size();
      const auto [ptr, ec] = std::from_chars(begin, end, value);
      if (entry.text.empty() || entry.text.front() < '0' || entry.text.front() > '9' || ec != std::errc() ||
          ptr != end || value < entry.min || value > entry.max) {
        std::cerr << "kolva: " << entry.name << " expects " << entry.what << ", got '" << entry.text << "'\n";
        return false;
      }
      entry.store(value);
    }
    return true;
  }

 private:
  struct Entry final {
    std::string name;
    std::string text;  ///< what CLI11 read, as it stood
    std::uint64_t min = 0;
    std::uint64_t max = 0;
    std::string what;
    std::function<void(std::uint64_t)> store;
    CLI::Option* option = nullptr;
  };

  /// "a whole number from 0 to 60", or "a whole number, 1 or more" when the
  /// top is only the type's.
  static std::string Bounds(std::uint64_t min, std::uint64_t max, std::uint64_t typeMax) {
    if (max == typeMax) {
      return "a whole number, " + std::to_string(min) + " or more";
    }
    return "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
  }

  std::deque<Entry> m_Entries;  // a deque: CLI11 keeps the address of each text
};

/// One of a few names, when `name` was given: false after one line on stderr
/// for another.
bool CheckChoice(const CLI::App& app, const char* name, const std::string& value,
                 std::initializer_list<const char*> names, const char* wording) {
  if (app.count(name) == 0) {
    return true;
  }
  for (const char* allowed : names) {
    if (value == allowed) {
      return true;
    }
  }
  std::cerr << "kolva: " << name << " expects " << wording << ", got '" << value << "'\n";
  return false;
}

/// `text` with its lines broken at spaces so that none is wider than `width`.
std::string Wrap(const std::string& text, std::size_t width) {
  std::string out;
  std::size_t lineStart = 0;
  std::size_t lastSpace = std::string::npos;
  for (const char c : text) {
    out.push_back(c);
    if (c == '\n') {
      lineStart = out.size();
      lastSpace = std::string::npos;
      continue;
    }
    if (c == ' ') {
      lastSpace = out.size() - 1;
    }
    if (out.size() - lineStart > width && lastSpace != std::string::npos) {
      out[lastSpace] = '\n';
      lineStart = lastSpace + 1;
      lastSpace = std::string::npos;
    }
  }
  return out;
}

/// The output size the run asks for: --windowed (or the script's size), else
/// the default. False after one line on stderr for a malformed size.
bool ReadOutputSize(const AppOptions& o, int& width, int& height) {
  width = DEFAULT_WIDTH;
  height = DEFAULT_HEIGHT;
  if (o.windowed.empty() || ParseWindowSize(o.windowed, width, height)) {
    return true;
  }
  std::cerr << "kolva: --windowed expects a size WxH from 1x1 to 16384x16384 (for example 1280x720), got '"
            << o.windowed << "'\n";
  return false;
}

/// --safe-area: four margins that leave room for the game on the output
/// (a fullscreen output's size is checked once the window is open). False
/// after one line on stderr otherwise.
bool CheckSafeArea(const AppOptions& o, int width, int height) {
  if (o.safeArea.empty()) {
    return true;
  }
  UiMargins margins;
  if (!UiSystem::ParseSafeArea(o.safeArea, margins)) {
    std::cerr << "kolva: --safe-area expects four margins L,T,R,B in pixels, 0 or more (for example 0,40,0,20), got '"
              << o.safeArea << "'\n";
    return false;
  }
  if (!o.fullscreen && !UiSystem::MarginsLeaveRoom(margins, width, height)) {
    std::cerr << "kolva: --safe-area '" << o.safeArea << "' leaves no room on a " << width << "x" << height
              << " output: the left and right margins must add up to less than " << width
              << ", the top and bottom ones to less than " << height << "\n";
    return false;
  }
  return true;
}

/// Splits "STEP:REST" at the first colon; false when either side is missing
/// or the step is not a step number.
bool SplitStep(const std::string& item, std::uint64_t& step, std::string& rest) {
  // The first colon splits, so the rest may hold more of them: "120:a:b.png" gives step 120 and
  // "a:b.png".
  const auto colon = item.find(':');
  // Without a colon the condition stops here, before substr runs. The `colon + 1` test refuses
  // "30:", whose rest would be empty.
  if (colon == std::string::npos || colon + 1 >= item.size() || !InputScript::ParseStep(item.substr(0, colon), step)) {
    return false;
  }
  // Set on success alone: after a false return `rest` still holds the caller's value, so the
  // callers' messages quote the whole item instead.
  rest = item.substr(colon + 1);
  return true;
}

bool AddPresses(const std::vector<std::string>& items, InputScript& script) {
  for (const std::string& item : items) {
    ScriptAction action;
    if (!InputScript::ParseStep(item, action.step)) {
      std::cerr << "kolva: --press expects a step number, 1 or more (for example 30), got '" << item << "'\n";
      return false;
    }
    action.kind = ScriptAction::Kind::Tap;  // at the top-left corner, as it always was
    script.actions.push_back(action);
  }
  return true;
}

bool AddKeys(const std::vector<std::string>& items, InputScript& script) {
  for (const std::string& item : items) {
    ScriptAction action;
    std::string name;
    if (!SplitStep(item, action.step, name)) {
      std::cerr << "kolva: --key expects STEP:KEY with a step number of 1 or more (for example 30:Space), got '" << item
                << "'\n";
      return false;
    }
    action.kind = ScriptAction::Kind::Key;
    action.key = InputScript::KeyFromScriptName(name);
    if (action.key == Key::Unknown) {
      std::cerr << "kolva: --key: '" << name
                << "' is not a key name (Space, Return, Escape, Up, Down, Left, Right, F1 ...)\n";
      return false;
    }
    script.actions.push_back(action);
  }
  return true;
}

bool AddShots(const std::vector<std::string>& items, std::vector<AppOptions::Shot>& shots) {
  for (const std::string& item : items) {
    AppOptions::Shot shot;
    if (!SplitStep(item, shot.step, shot.file)) {
      std::cerr << "kolva: --shot expects STEP:FILE with a step number of 1 or more (for example 120:start.png), got '"
                << item << "'\n";
      return false;
    }
    shots.push_back(std::move(shot));
  }
  return true;
}

}  // namespace

ParseResult ParseCommandLine(int argc, char** argv) {
  AppOptions o;
  CLI::App app{
      Wrap("Kolva, an endless runner: tap or Space jumps, a second tap jumps again, a third glitches "
           "down to the ground.",
           HELP_WIDTH)};
  app.set_version_flag("--version", std::string("kolva ") + BuildVersion(),
                       "Print the version and the commit, then exit");
  app.set_help_flag("-h,--help", "Print this help, then exit");
  app.get_formatter()->column_width(HELP_COLUMN);
  app.footer(
      "Settings and scores are kept in ~/.local/share/kolva, the analytics events and the log in ~/.local/state/kolva "
      "($XDG_DATA_HOME and $XDG_STATE_HOME when set); --prefs-dir puts them all in one folder of your choice.\n\n"
      "Exit status: 0 when the run ended well, 1 when the game or its data failed, 2 for a command line it cannot "
      "read.");
  // Numbers go through WholeNumbers; names of files and folders stay text.
  WholeNumbers numbers;
  app.add_flag("--headless", o.headless, "Run without a window or sound device");
  numbers.Add(app, "--frames", o.frames, 0, std::numeric_limits<int>::max(),
              "Run this many steps (1/60 s each), then exit (headless: 600 unless given)",
              "a number of steps, a whole number from 0 to 2147483647 (for example 600)");
  numbers.Add(app, "--seed", o.seed, std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max(),
              "Seed of the game's random source (default 1)", "a whole number from 0 to 18446744073709551615");
  app.add_option("--data", o.dataDir, "Folder of the game's data (default: found from the program's own place)")
      ->type_name("DIR");
  app.add_option("--prefs-dir", o.prefsDir,
                 "Keep the settings, scores, analytics events and log in DIR instead of the usual folders")
      ->type_name("DIR");
  app.add_option("--log-level", o.logLevel, "How much the log says: debug, info (default), error or off")
      ->type_name("LEVEL");
  std::string dateText;
  app.add_option("--date", dateText, "The day today's run is of, YYYY-MM-DD (else today by the clock, UTC)")
      ->type_name("DATE");
  app.add_option("--device-language", o.deviceLanguage, "System locale to report, e.g. pl_PL.UTF-8")
      ->type_name("LOCALE");
  app.add_option("--screenshot", o.screenshot, "Write the last frame to this PNG file")->type_name("FILE");
  app.add_option("--windowed", o.windowed, "Open a window of this size in pixels, e.g. 1280x720 (the default)")
      ->type_name("WxH");
  app.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen");
  app.add_option("--safe-area", o.safeArea, "Keep the screens clear of margins L,T,R,B in pixels, e.g. 0,40,0,20")
      ->type_name("L,T,R,B");
  app.add_flag("--developer", o.developer, "Enable the developer panel and FPS overlay");
  app.add_flag("--check-data", o.checkData, "Check the data files and exit (1 when a problem was found)");
  app.add_option("--input", o.inputFile, "Play the input script FILE (see the README's Play-testing section)")
      ->type_name("FILE");
  app.add_option("--record", o.recordFile, "Write what the player did to FILE, as an input script")->type_name("FILE");
  app.add_option("--report", o.reportFile, "At exit, write a JSON report of the run to FILE")->type_name("FILE");
  std::vector<std::string> shotItems;
  app.add_option("--shot", shotItems, "Write the frame right after step STEP to a PNG FILE (repeatable)")
      ->type_name("STEP:FILE");
  app.add_option("--show-panel", o.showPanel,
                 "Put a panel on screen to look at it: Options, Gameplay (the HUD) or HoursLater")
      ->type_name("NAME");
  numbers.Add(app, "--world", o.world, 1, std::numeric_limits<int>::max(),
              "Show level N of the level cycle scrolling, the steed running in it (presses jump)",
              "a level of the cycle, a whole number, 1 or more");
  numbers.Add(app, "--loop", o.loop, 1, std::numeric_limits<int>::max(),
              "The loop the --world level is played in (1 or more)");
  app.add_flag("--autoplay", o.autoplay, "Let the bot play (it presses as a player would), run after run");
  numbers.Add(app, "--autoplay-delay", o.autoplayDelay, 0, 60,
              "Steps the bot takes to react (0 to 60; a person takes 12 to 22: see --player)");
  app.add_option("--player", o.player,
                 "Let a model of a person play (as --autoplay, with a person's eyes, reaction times and slips): "
                 "novice, casual, skilled or expert")
      ->type_name("SKILL");
  app.add_option("--difficulty-report", o.difficultyReport,
                 "Play --runs runs with the bot and with a model of a person at each skill, from --seed on, "
                 "headless, and write a Markdown report to FILE")
      ->type_name("FILE");
  numbers.Add(app, "--runs", o.runs, 1, std::numeric_limits<int>::max(),
              "Runs the difficulty report plays per table (1 or more)");
  numbers.Add(app, "--jobs", o.jobs, 1, 64, "Processes the difficulty report shares its runs among (default 4)");
  std::vector<std::string> pressItems;
  app.add_option("--press", pressItems,
                 "A tap at step STEP, at the top-left corner of the output (repeatable; --input taps anywhere)")
      ->type_name("STEP");
  std::vector<std::string> keyItems;
  app.add_option("--key", keyItems, "A key press at step STEP, e.g. 40:Space (repeatable)")->type_name("STEP:KEY");

  for (CLI::Option* option : app.get_options()) {
    // Every description fits the terminal beside its option.
    option->description(Wrap(option->get_description(), HELP_WIDTH - HELP_COLUMN));
    // An option of one value given twice takes the last, as a script's seed
    // and size take the place of --seed and --windowed.
    if (option->get_type_size_max() == 1 && option->get_expected_max() == 1) {
      option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }
  }
  app.footer(Wrap(app.get_footer(), HELP_WIDTH));
  // A usage error is one line, in the same words as the program's own.
  app.failure_message([](const CLI::App* /*app*/, const CLI::Error& e) {
    return std::string("kolva: ") + e.what() + HELP_HINT + "\n";
  });

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);  // prints help, the version or the error
    return {std::nullopt, code == 0 ? 0 : USAGE_ERROR};
  }
  if (!numbers.Read() ||
      !CheckChoice(app, "--log-level", o.logLevel, {"debug", "info", "error", "off"}, "debug, info, error or off") ||
      !CheckChoice(app, "--show-panel", o.showPanel, {"Options", "Gameplay", "HoursLater"},
                   "a panel's name: Options, Gameplay or HoursLater") ||
      !CheckChoice(app, "--player", o.player, {"novice", "casual", "skilled", "expert"},
                   "a skill: novice, casual, skilled or expert")) {
    return {std::nullopt, USAGE_ERROR};
  }
  std::error_code ec;
  if (app.count("--data") > 0 && !std::filesystem::is_directory(o.dataDir, ec)) {
    std::cerr << "kolva: --data expects the folder of the game's data, and '" << o.dataDir << "' is not a folder\n";
    return {std::nullopt, USAGE_ERROR};
  }
  if (!dateText.empty() || app.count("--date") > 0) {
    CalendarDate date;
    if (!CalendarDate::Parse(dateText, date)) {
      std::cerr << "kolva: --date expects a day as YYYY-MM-DD (2025-06-01), got '" << dateText << "'\n";
      return {std::nullopt, USAGE_ERROR};
    }
    o.today = date;
  }
  RunRecording recorded;
  std::string notARun;
  if (!o.inputFile.empty() && RunRecording::Load(o.inputFile, recorded, notARun)) {
    o.watch = std::move(recorded);  // a run's recording: played again from its start
  } else if (!o.inputFile.empty()) {
    std::string error;
    if (!InputScript::Load(o.inputFile, o.script, error)) {
      std::cerr << error << "\n";
      return {std::nullopt, USAGE_ERROR};
    }
    // A script replays the run it was recorded from: its seed and size win.
    if (o.script.seed) {
      o.seed = *o.script.seed;
    }
    if (o.script.size) {
      o.windowed = std::to_string(o.script.size->first) + "x" + std::to_string(o.script.size->second);
    }
    if (o.script.date) {
      o.today = o.script.date;
    }
  }
  if (!o.player.empty()) {
    o.autoplay = true;
  }
  if (!AddPresses(pressItems, o.script) || !AddKeys(keyItems, o.script) || !AddShots(shotItems, o.shots)) {
    return {std::nullopt, USAGE_ERROR};
  }
  int width = 0;
  int height = 0;
  if (!ReadOutputSize(o, width, height) || !CheckSafeArea(o, width, height)) {
    return {std::nullopt, USAGE_ERROR};
  }
  return {o, 0};
}

}  // namespace kolva
