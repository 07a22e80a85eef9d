// CLI11 is costly to compile: it is included here and nowhere else.
#include <CLI/CLI.hpp>
#include <iostream>

#include "app/AppOptions.hpp"
#include "app/Version.hpp"

namespace kolva {

namespace {

bool ParseKeyScript(const std::vector<std::string>& items, std::vector<std::pair<int, std::string>>& out) {
  for (const std::string& item : items) {
    const auto colon = item.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= item.size()) {
      std::cerr << "--key expects STEP:KEY (for example 30:Space), got '" << item << "'\n";
      return false;
    }
    try {
      out.emplace_back(std::stoi(item.substr(0, colon)), item.substr(colon + 1));
    } catch (const std::exception&) {
      std::cerr << "--key expects a step number before ':', got '" << item << "'\n";
      return false;
    }
  }
  return true;
}

}  // namespace

ParseResult ParseCommandLine(int argc, char** argv) {
  AppOptions o;
  CLI::App app{"Kolva - an endless runner"};
  app.set_version_flag("--version", std::string("kolva ") + KOLVA_VERSION_STRING);
  app.add_flag("--headless", o.headless, "Run without a window or sound device");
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
  app.add_option("--press", o.presses, "Scripted pointer press at step N (repeatable)");
  std::vector<std::string> keyItems;
  app.add_option("--key", keyItems, "Scripted key press STEP:KEY (repeatable)");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return {std::nullopt, app.exit(e)};
  }
  if (!ParseKeyScript(keyItems, o.keys)) {
    return {std::nullopt, 2};
  }
  return {o, 0};
}

}  // namespace kolva
