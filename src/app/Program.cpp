#include "app/Program.hpp"

#include <filesystem>

#include "app/EngineSetup.hpp"
#include "app/GameAssembly.hpp"
#include "app/Version.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/ScriptedInput.hpp"
#include "platform/io/Log.hpp"

namespace kolva {

Program::Program(AppOptions options, std::string argv0) : m_Options(std::move(options)), m_Argv0(std::move(argv0)) {}

Program::~Program() = default;

std::string Program::FindDataDir(const std::string& requested, const std::string& argv0) {
  namespace fs = std::filesystem;
  if (!requested.empty()) {
    return requested;
  }
  std::error_code ec;
  const fs::path exe = fs::weakly_canonical(fs::path(argv0), ec);
  for (const fs::path& candidate : {exe.parent_path() / "data", exe.parent_path().parent_path() / "data"}) {
    if (fs::is_directory(candidate, ec)) {
      return candidate.string();
    }
  }
  return KOLVA_SOURCE_DATA_DIR;
}

void Program::ScheduleScriptedInput(Engine& engine) {
  if (m_Options.presses.empty() && m_Options.keys.empty()) {
    return;
  }
  auto script = std::make_unique<ScriptedInput>();
  for (const int step : m_Options.presses) {
    script->AddPointerPress(static_cast<std::uint64_t>(step));
  }
  for (const auto& [step, name] : m_Options.keys) {
    const Key key = KeyFromName(name);
    if (key == Key::Unknown) {
      Log::Error("Unknown key '{0}' in --key; it is ignored", name);
      continue;
    }
    script->AddKeyPress(static_cast<std::uint64_t>(step), key);
  }
  engine.AddSystem(std::move(script), StepPhase::Input);
}

int Program::RunHeadless(Engine& engine) {
  const int frames = m_Options.frames < 0 ? 600 : m_Options.frames;
  for (int i = 0; i < frames && !engine.IsQuitRequested(); ++i) {
    engine.Step();
  }
  return 0;
}

int Program::Run() {
  LogLevel level = LogLevel::Info;
  Log::ParseLevel(m_Options.logLevel, level);
  Log::SetLevel(level);
  Log::Info("Kolva {0} starting{1}", KOLVA_VERSION_STRING, m_Options.headless ? " (headless)" : "");

  Engine engine(m_Options.seed);
  engine.GetDevice().DetectFromEnvironment();
  if (!m_Options.deviceLanguage.empty()) {
    engine.GetDevice().SetLocale(m_Options.deviceLanguage);
  }
  if (m_Options.headless) {
    engine.GetDevice().SetModel("Headless");
  }
  const std::string dataDir = FindDataDir(m_Options.dataDir, m_Argv0);
  if (m_Options.checkData) {
    const bool ok = CheckGameData(dataDir);
    Log::Info("Data check of {0}: {1}", dataDir, ok ? "all good" : "problems found");
    return ok ? 0 : 1;
  }
  if (!InstallEngineSystems(engine, m_Options, dataDir)) {
    return 1;
  }
  ScheduleScriptedInput(engine);
  if (!AssembleGame(engine, m_Options, dataDir)) {
    return 1;
  }

  const int code = RunHeadless(engine);
  Log::Info("Kolva stopped after {0} steps", engine.GetStepCount());
  return code;
}

}  // namespace kolva
