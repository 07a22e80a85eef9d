#pragma once

#include <memory>
#include <string>

#include "app/AppOptions.hpp"

namespace kolva {

class Engine;

/// The program: picks the backend, loads the data, builds the root and runs
/// the main loop until the window closes or the step budget is spent.
class Program final {
public:
  Program(AppOptions options, std::string argv0);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  /// Runs the program; returns the process exit code.
  int Run();

  /// The data folder: --data, else data/ beside the program, else the source
  /// tree's data/.
  static std::string FindDataDir(const std::string& requested, const std::string& argv0);

private:
  void ScheduleScriptedInput(Engine& engine);
  int RunHeadless(Engine& engine);

  AppOptions m_Options;
  std::string m_Argv0;
};

}  // namespace kolva
