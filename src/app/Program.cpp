#include "app/Program.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "app/BuildVersion.hpp"
#include "app/DifficultyRun.hpp"
#include "app/EngineSetup.hpp"
#include "app/GameAssembly.hpp"
#include "app/PanelPreview.hpp"
#include "app/PlaytestSession.hpp"
#include "app/StopSignal.hpp"
#include "app/Version.hpp"
#include "app/WorldPreview.hpp"
#include "platform/backend/headless/OffscreenRenderer.hpp"
#include "platform/backend/sdl/Screenshot.hpp"
#include "platform/backend/sdl/SdlWindow.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/io/UserPaths.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/time/FixedStepDriver.hpp"
#include "platform/ui/UiSystem.hpp"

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

int Program::RunHeadless(Engine& engine, RenderSystem& render, OffscreenRenderer* offscreen, PlaytestSession& session) {
  const int frames = m_Options.frames < 0 ? 600 : m_Options.frames;
  Renderer* renderer = offscreen != nullptr ? &offscreen->GetRenderer() : nullptr;
  bool ok = true;
  for (int i = 0; i < frames && !engine.IsQuitRequested() && !StopSignal::IsRaised(); ++i) {
    engine.Step();
    ok = TakeShots(engine, render, renderer, session) && ok;
  }
  if (renderer == nullptr || m_Options.screenshot.empty()) {
    return ok ? 0 : 1;
  }
  render.RenderFrame(*renderer);
  return SaveScreenshot(*renderer, m_Options.screenshot) && ok ? 0 : 1;
}

bool Program::TakeShots(Engine& engine, RenderSystem& render, Renderer* renderer, PlaytestSession& session) {
  const std::uint64_t step = engine.GetStepCount();
  if (!session.IsShotDue(step)) {
    return true;
  }
  bool ok = renderer != nullptr;
  if (ok) {
    render.RenderFrame(*renderer);
  }
  for (const std::string& file : session.TakeDueShots(step)) {
    ok = renderer != nullptr && SaveScreenshot(*renderer, file) && ok;
  }
  return ok;
}

void Program::SetUiScreenSize(Engine& engine, int width, int height) {
  if (UiSystem* ui = engine.FindSystem<UiSystem>()) {
    ui->SetScreenSize({static_cast<float>(width), static_cast<float>(height)});  // a zero size is ignored
  }
}

bool Program::SaveScreenshot(Renderer& renderer, const std::string& path) {
  PixelImage image;
  if (!Screenshot::Capture(renderer, image) || !Screenshot::SavePng(image, path)) {
    return false;
  }
  Log::Info("Screenshot written to {0} ({1}x{2})", path, image.width, image.height);
  return true;
}

namespace {

/// Notes the first presented frame and, when it goes, how many followed
/// (scripts/measure-window.sh reads both lines).
class FrameCounter final {
 public:
  FrameCounter() : m_Start(std::chrono::steady_clock::now()) {}
  ~FrameCounter() {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Start).count();
    Log::Info("Presented {0} frames in {1:.2f} s", m_Frames, seconds);
  }
  FrameCounter(const FrameCounter&) = delete;
  FrameCounter& operator=(const FrameCounter&) = delete;
  void Count() {
    if (m_Frames++ == 0) {
      Log::Info("First frame presented");
    }
  }

 private:
  std::chrono::steady_clock::time_point m_Start;
  long m_Frames = 0;
};

}  // namespace

int Program::RunWindowed(Engine& engine, RenderSystem& render, SdlWindow& window, PlaytestSession& session) {
  using Clock = std::chrono::steady_clock;
  FixedStepDriver driver;
  auto previous = Clock::now();
  const int limit = m_Options.frames;  // -1: until the window closes
  int stepsRun = 0;
  bool shotsOk = true;
  FrameCounter presented;
  while (!engine.IsQuitRequested() && !StopSignal::IsRaised()) {
    // Frames are paced to the game's target frame rate, so a display or
    // driver that does not wait (no vsync, a software renderer) cannot spin
    // a core. The pace is a little shorter than the target: with vsync a
    // frame never misses the display's next refresh, and without it the wait
    // for the next step below ends each frame on time (a full period after
    // each frame's start would fall behind the steps by every oversleep and
    // then run two steps in one frame).
    const double period = 1.0 / static_cast<double>(engine.GetClock().GetTargetFrameRate());
    const auto minFrame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period * 0.9));
    if (!window.PumpEvents(engine.GetInput(), engine.GetDevice())) {
      break;
    }
    SetUiScreenSize(engine, window.GetOutputWidth(), window.GetOutputHeight());  // after a resize
    session.SetOutputSize(window.GetOutputWidth(), window.GetOutputHeight());
    if (window.DidRegainFocus()) {
      driver.Reset();  // time spent away is not caught up
    }
    const auto now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - previous).count();
    previous = now;
    const int steps = driver.Advance(elapsed);
    for (int i = 0; i < steps && (limit < 0 || stepsRun < limit) && !engine.IsQuitRequested(); ++i) {
      engine.Step();
      ++stepsRun;
      shotsOk = TakeShots(engine, render, &window.GetRenderer(), session) && shotsOk;
    }
    const bool finished = limit >= 0 && stepsRun >= limit;
    if (window.IsMinimized() && !finished) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));  // no vsync to wait for
      continue;
    }
    if (steps == 0 && !finished && !window.NeedsRedraw()) {
      // Nothing moved: the frame on screen is still right. Wait for the next
      // step instead of drawing it again.
      const double wait = std::max(driver.GetStep() - driver.GetAccumulated(), 0.0005);
      std::this_thread::sleep_for(std::chrono::duration<double>(wait));
      continue;
    }
    StepProfile& profile = engine.GetProfile();
    {
      const ProfileScope drawing(profile, ProfilePhase::Render);
      render.RenderFrame(window.GetRenderer());
    }
    if (finished) {
      // Read the last frame before presenting it.
      const bool ok = m_Options.screenshot.empty() || SaveScreenshot(window.GetRenderer(), m_Options.screenshot);
      window.Present();
      presented.Count();
      return ok && shotsOk ? 0 : 1;
    }
    {
      const ProfileScope presenting(profile, ProfilePhase::Present);
      window.Present();
    }
    presented.Count();
    const auto frameEnd = now + minFrame;
    if (Clock::now() < frameEnd) {
      std::this_thread::sleep_until(frameEnd);
    }
  }
  if (!m_Options.screenshot.empty()) {
    render.RenderFrame(window.GetRenderer());
    return SaveScreenshot(window.GetRenderer(), m_Options.screenshot) && shotsOk ? 0 : 1;
  }
  return shotsOk ? 0 : 1;
}

int Program::Run() {
  LogLevel level = LogLevel::Info;
  Log::ParseLevel(m_Options.logLevel, level);
  Log::SetLevel(level);
  // The log also goes to a rotating file in the user's state folder.
  Log::OpenFile(UserPaths::StateDir() + "/kolva.log");
  Log::Info("Kolva {0} starting{1}", BuildVersion(), m_Options.headless ? " (headless)" : "");
  // SIGINT and SIGTERM stop the loop at its next frame, even one that arrives
  // while the game loads.
  StopSignal::Install();

  if (!m_Options.difficultyReport.empty()) {
    // Runs of its own, each in a game of its own, headless.
    return WriteDifficultyReport(m_Options, FindDataDir(m_Options.dataDir, m_Argv0));
  }

  int width = 1280;
  int height = 720;
  if (!m_Options.windowed.empty() && !ParseWindowSize(m_Options.windowed, width, height)) {
    Log::Error("--windowed expects a size such as 1280x720, not '{0}'", m_Options.windowed);
    return 2;
  }
  // The outputs outlive the engine: textures made through them go with it.
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<OffscreenRenderer> offscreen;
  if (!m_Options.checkData) {
    if (!m_Options.headless) {
      WindowOptions windowOptions;
      windowOptions.width = width;
      windowOptions.height = height;
      windowOptions.fullscreen = m_Options.fullscreen;
      window = SdlWindow::Open(windowOptions);
      if (window == nullptr) {
        return 1;
      }
    } else if (!m_Options.screenshot.empty() || !m_Options.shots.empty()) {
      offscreen = OffscreenRenderer::Create(width, height);
      if (offscreen == nullptr) {
        return 1;
      }
    }
  }

  Engine engine(m_Options.seed);
  engine.GetDevice().DetectFromEnvironment();
  if (!m_Options.deviceLanguage.empty()) {
    engine.GetDevice().SetLocale(m_Options.deviceLanguage);
  }
  if (m_Options.headless) {
    engine.GetDevice().SetModel("Headless");
  }
  if (window != nullptr && window->GetOutputHeight() > 0) {
    engine.GetDevice().SetAspectRatio(static_cast<float>(window->GetOutputWidth()) /
                                      static_cast<float>(window->GetOutputHeight()));
  } else {
    engine.GetDevice().SetAspectRatio(static_cast<float>(width) / static_cast<float>(height));
  }
  const std::string dataDir = FindDataDir(m_Options.dataDir, m_Argv0);
  if (m_Options.checkData) {
    return CheckGameData(dataDir) ? 0 : 1;
  }
  // Drawing comes first so the other systems (the UI) can find it.
  RenderSystem& render = engine.AddSystem(std::make_unique<RenderSystem>(), StepPhase::None);
  render.LoadData(dataDir);
  if (!InstallEngineSystems(engine, m_Options, dataDir)) {
    return 1;
  }
  // The UI lays out against the output from the first step on, not only
  // once a frame has been drawn (headless runs draw just the last one).
  if (window != nullptr) {
    SetUiScreenSize(engine, window->GetOutputWidth(), window->GetOutputHeight());
  } else {
    SetUiScreenSize(engine, width, height);
  }
  PlaytestSession session(m_Options);
  const bool sessionReady = window != nullptr
                                ? session.Install(engine, window->GetOutputWidth(), window->GetOutputHeight())
                                : session.Install(engine, width, height);
  if (!sessionReady || !AssembleGame(engine, m_Options, dataDir)) {
    return 1;
  }
  if (m_Options.world > 0 && !ShowWorldPreview(m_Options.world, m_Options.loop)) {
    return 1;
  }
  if (!m_Options.showPanel.empty() && !ShowPreviewPanel(m_Options.showPanel)) {
    return 1;
  }

  // Again: the window's library installs handlers of its own.
  StopSignal::Install();
  int code = window != nullptr ? RunWindowed(engine, render, *window, session)
                               : RunHeadless(engine, render, offscreen.get(), session);
  Log::Info("Kolva stopped after {0} steps{1}", engine.GetStepCount(),
            StopSignal::IsRaised() ? " (asked to stop)" : "");
  if (!session.Finish(engine) && code == 0) {
    code = 1;
  }
  return code;
}

}  // namespace kolva
