// CLI11 is costly to compile: it is included here and nowhere else.
#include <CLI/CLI.hpp>
#include <iostream>

#include "app/AppOptions.hpp"
#include "app/BuildVersion.hpp"

namespace kolva {

namespace {

/// Exit code of a usage error.
constexpr int USAGE_ERROR = 2;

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

// Appends one tap per item, in command-line order. Items before a bad one stay in `script`;
// ParseCommandLine then returns no options at all, so the half-filled script goes no further.
bool AddPresses(const std::vector<std::string>& items, InputScript& script) {
  for (const std::string& item : items) {
    ScriptAction action;
    if (!InputScript::ParseStep(item, action.step)) {
      std::cerr << "--press expects a step number, 1 or more (for example 30), got '" << item << "'\n";
      return false;
    }
    action.kind = ScriptAction::Kind::Tap;  // at the top-left corner, as it always was
    script.actions.push_back(action);
  }
  return true;
}

// Checks in two stages so that the message fits the mistake: "30" or "30:" fails the split, while
// a well-formed item with an unknown key is refused by its name.
bool AddKeys(const std::vector<std::string>& items, InputScript& script) {
  for (const std::string& item : items) {
    ScriptAction action;
    std::string name;
    if (!SplitStep(item, action.step, name)) {
      std::cerr << "--key expects STEP:KEY with a step number of 1 or more (for example 30:Space), got '" << item
                << "'\n";
      return false;
    }
    action.kind = ScriptAction::Kind::Key;
    action.key = InputScript::KeyFromScriptName(name);
    if (action.key == Key::Unknown) {
      std::cerr << "--key: '" << name << "' is not a key name (Space, Return, Escape, Up, Down, Left, Right, F1 ...)\n";
      return false;
    }
    script.actions.push_back(action);
  }
  return true;
}

// Shots go to their own list, not into the input script, because they are output of the run. The
// file name is taken as typed; neither its folder nor its extension is checked here.
bool AddShots(const std::vector<std::string>& items, std::vector<AppOptions::Shot>& shots) {
  for (const std::string& item : items) {
    AppOptions::Shot shot;
    if (!SplitStep(item, shot.step, shot.file)) {
      std::cerr << "--shot expects STEP:FILE with a step number of 1 or more (for example 120:start.png), got '" << item
                << "'\n";
      return false;
    }
    shots.push_back(std::move(shot));
  }
  return true;
}

}  // namespace

ParseResult ParseCommandLine(int argc, char** argv) {
  // CLI11 keeps references to these fields and writes to them while parsing, so `o` must stay
  // alive and in place until parse returns. An option that is not given leaves its field's
  // default.
  AppOptions o;
  CLI::App app{"Kolva - an endless runner"};
  app.set_version_flag("--version", std::string("kolva ") + BuildVersion());
  app.add_flag("--headless", o.headless, "Run without a window or sound device");
  // 0 passes the check and means no limit of its own: the difficulty report then falls back to
  // MAX_RUN_STEPS.
  app.add_option("--frames", o.frames, "Run this many steps, then exit")->check(CLI::NonNegativeNumber);
  app.add_option("--seed", o.seed, "Seed of the game's random source");
  app.add_option("--data", o.dataDir, "Folder of the game's data")->check(CLI::ExistingDirectory);
  app.add_option("--prefs-dir", o.prefsDir, "Folder of the settings file");
  app.add_option("--log-level", o.logLevel, "debug, info, error or off")
      ->check(CLI::IsMember({"debug", "info", "error", "off"}));
  app.add_option("--device-language", o.deviceLanguage, "System locale to report, e.g. pl_PL.UTF-8");
  app.add_option("--screenshot", o.screenshot, "Write the last frame to this PNG file");
  app.add_option("--windowed", o.windowed, "Window size WxH");
  app.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen");
  app.add_option("--safe-area", o.safeArea, "Safe-area margins L,T,R,B in pixels");
  app.add_flag("--developer", o.developer, "Enable the developer panel and FPS overlay");
  app.add_flag("--check-data", o.checkData, "Check the data files and exit");
  app.add_option("--input", o.inputFile, "Play the input script FILE (see the README's Play-testing section)");
  app.add_option("--record", o.recordFile, "Write what the player did to FILE, as an input script");
  app.add_option("--report", o.reportFile, "At exit, write a JSON report of the run to FILE");
  // Repeatable options gather raw strings, which are split after parse has returned. Like `o`,
  // these vectors have to outlive the call to parse.
  std::vector<std::string> shotItems;
  app.add_option("--shot", shotItems, "Write the frame of step STEP to a PNG: STEP:FILE (repeatable)");
  app.add_option("--show-panel", o.showPanel,
                 "Put a panel on screen to look at it: Options, Gameplay (the HUD) or HoursLater")
      ->check(CLI::IsMember({"Options", "Gameplay", "HoursLater"}));
  // Levels count from 1. Other code takes `world` > 0 as the sign that the preview is on, so 0 is
  // refused here.
  app.add_option("--world", o.world,
                 "Show level N of the level cycle scrolling, the steed running in it (presses jump)")
      ->check(CLI::PositiveNumber);
  app.add_option("--loop", o.loop, "The loop the --world level is played in (1 or more)")->check(CLI::PositiveNumber);
  app.add_flag("--autoplay", o.autoplay, "Let the bot play (it presses as a player would), run after run");
  app.add_option("--autoplay-delay", o.autoplayDelay, "Steps the bot takes to react (0 to 60; a person takes about 3)")
      ->check(CLI::Range(0, 60));
  app.add_option("--difficulty-report", o.difficultyReport,
                 "Play --runs runs with the bot from --seed on, headless, and write a Markdown report to FILE");
  app.add_option("--runs", o.runs, "Runs the difficulty report plays (1 or more)")->check(CLI::PositiveNumber);
  std::vector<std::string> pressItems;
  app.add_option("--press", pressItems, "Scripted pointer press at step N (repeatable)");
  std::vector<std::string> keyItems;
  app.add_option("--key", keyItems, "Scripted key press STEP:KEY (repeatable)");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version arrive as exceptions too, and exit returns 0 for them. Any other code
    // becomes USAGE_ERROR, so CLI11's own error numbers do not leak out. No options with code 0
    // thus means "stop, nothing went wrong".
    const int code = app.exit(e);  // prints help, the version or the error
    return {std::nullopt, code == 0 ? 0 : USAGE_ERROR};
  }
  if (!o.inputFile.empty()) {
    std::string error;
    // Loaded before the --press and --key items are added, so those come after the script's own
    // actions.
    if (!InputScript::Load(o.inputFile, o.script, error)) {
      std::cerr << error << "\n";
      return {std::nullopt, USAGE_ERROR};
    }
    // A script replays the run it was recorded from: its seed and size win.
    if (o.script.seed) {
      // With --seed 5 and a script that names seed 9, the run uses 9; a script without a seed
      // leaves the 5.
      o.seed = *o.script.seed;
    }
    if (o.script.size) {
      // Rebuilt in the text form --windowed takes: the pair (1280, 720) becomes "1280x720".
      o.windowed = std::to_string(o.script.size->first) + "x" + std::to_string(o.script.size->second);
    }
  }
  // Stops at the first list with a bad item, so one message is printed. Actions are not sorted by
  // step here: --key 10:Space --press 30 puts the tap of step 30 first.
  if (!AddPresses(pressItems, o.script) || !AddKeys(keyItems, o.script) || !AddShots(shotItems, o.shots)) {
    return {std::nullopt, USAGE_ERROR};
  }
  return {o, 0};
}

}  // namespace kolva
