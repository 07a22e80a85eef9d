#include "app/Program.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/BuildVersion.hpp"
#include "app/DifficultyRun.hpp"
#include "app/EngineSetup.hpp"
#include "app/FrameCounter.hpp"
#include "app/GameAssembly.hpp"
#include "app/GameFolders.hpp"
#include "app/PanelPreview.hpp"
#include "app/PlaytestSession.hpp"
#include "app/StopSignal.hpp"
#include "app/WorldPreview.hpp"
#include "platform/backend/headless/OffscreenRenderer.hpp"
#include "platform/backend/sdl/Screenshot.hpp"
#include "platform/backend/sdl/SdlWindow.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/time/FixedStepDriver.hpp"
#include "platform/ui/UiSystem.hpp"

namespace kolva {

Program::Program(AppOptions options, std::string argv0) : m_Options(std::move(options)), m_Argv0(std::move(argv0)) {}

Program::~Program() {
  if (m_BotFolder.empty()) {
    return;
  }
  // What may still write to the folder goes first, in the order the members
  // would go.
  m_Presented.reset();
  m_Session.reset();
  m_Engine.reset();
  m_Offscreen.reset();
  m_Window.reset();
  std::error_code ec;
  std::filesystem::remove_all(m_BotFolder, ec);
}

std::string Program::FindDataDir() const {
  return GameFolders::FindData(m_Options.dataDir, GameFolders::ProgramFile(m_Argv0));
}

bool Program::GiveTheBotFoldersOfItsOwn() {
  const bool bot = m_Options.autoplay || !m_Options.difficultyReport.empty();
  if (!bot || !m_Options.prefsDir.empty()) {
    return true;
  }
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / "kolva-bot-XXXXXX").string();
  if (ec || ::mkdtemp(pattern.data()) == nullptr) {
    Log::Error("The bot needs a folder of its own for its settings and scores, and none could be made in {0}",
               std::filesystem::temp_directory_path(ec).string());
    return false;
  }
  m_BotFolder = pattern;
  m_Options.prefsDir = pattern;
  return true;
}

bool Program::TakeShots(Renderer* renderer) {
  const std::uint64_t step = m_Engine->GetStepCount();
  if (!m_Session->IsShotDue(step)) {
    return true;
  }
  bool ok = renderer != nullptr;
  if (ok) {
    m_Render->RenderFrame(*renderer);
  }
  for (const std::string& file : m_Session->TakeDueShots(step)) {
    ok = renderer != nullptr && SaveScreenshot(*renderer, file) && ok;
  }
  return ok;
}

void Program::SetUiScreenSize(int width, int height) {
  if (UiSystem* ui = m_Engine->FindSystem<UiSystem>()) {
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

void Program::RunHeadless() {
  const int frames = m_Options.frames < 0 ? 600 : m_Options.frames;
  Renderer* renderer = m_Offscreen != nullptr ? &m_Offscreen->GetRenderer() : nullptr;
  bool ok = true;
  for (int i = 0; i < frames && !m_Engine->IsQuitRequested() && !StopSignal::IsRaised(); ++i) {
    m_Engine->Step();
    ok = TakeShots(renderer) && ok;
  }
  if (renderer != nullptr && !m_Options.screenshot.empty()) {
    m_Render->RenderFrame(*renderer);
    ok = SaveScreenshot(*renderer, m_Options.screenshot) && ok;
  }
  m_ExitCode = ok ? 0 : 1;
}

int Program::RunDueSteps(double elapsedSeconds) {
  const int limit = m_Options.frames;  // -1: until the window closes
  const int steps = m_Driver.Advance(elapsedSeconds);
  for (int i = 0; i < steps && (limit < 0 || m_StepsRun < limit) && !m_Engine->IsQuitRequested(); ++i) {
    m_Engine->Step();
    ++m_StepsRun;
    if (!TakeShots(&m_Window->GetRenderer())) {
      m_ExitCode = 1;
    }
  }
  return steps;
}

Program::FrameResult Program::Frame() {
  if (m_Engine->IsQuitRequested() || StopSignal::IsRaised() ||
      !m_Window->PumpEvents(m_Engine->GetInput(), m_Engine->GetDevice())) {
    return EndWindowed(true);
  }
  SdlWindow& window = *m_Window;
  SetUiScreenSize(window.GetOutputWidth(), window.GetOutputHeight());  // after a resize
  m_Session->SetOutputSize(window.GetOutputWidth(), window.GetOutputHeight());
  if (window.DidRegainFocus()) {
    m_Driver.Reset();  // time spent away is not caught up
    m_PresentPacer.Reset();
  }
  // Real time turned into fixed steps: the game runs at one speed whatever
  // the display's rate.
  const Clock::time_point now = Clock::now();
  const double elapsed = m_LoopStarted ? std::chrono::duration<double>(now - m_FrameStart).count() : 0.0;
  m_LoopStarted = true;
  m_FrameStart = now;
  const int steps = RunDueSteps(elapsed);
  const bool finished = m_Options.frames >= 0 && m_StepsRun >= m_Options.frames;
  if (finished) {
    return EndWindowed(false);
  }
  if (window.IsMinimized()) {
    return FrameResult::Minimized;
  }
  if (steps == 0 && !window.NeedsRedraw()) {
    return FrameResult::Unchanged;  // the frame on screen is still right
  }
  StepProfile& profile = m_Engine->GetProfile();
  {
    const ProfileScope drawing(profile, ProfilePhase::Render);
    m_Render->RenderFrame(window.GetRenderer());
  }
  if (!window.IsVsynced()) {
    // Nothing waits for the display's refresh: presented at a steady time
    // after its start, a frame that drew little is not shown early.
    const double period = 1.0 / static_cast<double>(m_Engine->GetClock().GetTargetFrameRate());
    const Clock::time_point presentAt = m_PresentPacer.PresentAt(now, Clock::now(), period);
    if (Clock::now() < presentAt) {
      std::this_thread::sleep_until(presentAt);
    }
  }
  {
    const ProfileScope presenting(profile, ProfilePhase::Present);
    window.Present();
  }
  m_Presented->Count();
  return FrameResult::Drawn;
}

Program::FrameResult Program::EndWindowed(bool closed) {
  SdlWindow& window = *m_Window;
  if (closed) {
    // Closed or stopped: the --screenshot is of the game as it was left.
    if (!m_Options.screenshot.empty()) {
      m_Render->RenderFrame(window.GetRenderer());
      if (!SaveScreenshot(window.GetRenderer(), m_Options.screenshot)) {
        m_ExitCode = 1;
      }
    }
    return FrameResult::Over;
  }
  // The --frames budget is spent: the last frame is drawn, read before it
  // is presented, then shown.
  m_Render->RenderFrame(window.GetRenderer());
  if (!m_Options.screenshot.empty() && !SaveScreenshot(window.GetRenderer(), m_Options.screenshot)) {
    m_ExitCode = 1;
  }
  window.Present();
  m_Presented->Count();
  return FrameResult::Over;
}

void Program::Pace(FrameResult result) const {
  if (result == FrameResult::Minimized) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));  // no vsync to wait for
    return;
  }
  if (result == FrameResult::Unchanged) {
    // Nothing moved: wait for the next step instead of drawing again.
    const double wait = std::max(m_Driver.GetStep() - m_Driver.GetAccumulated(), 0.0005);
    std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    return;
  }
  // Frames are paced to the game's target frame rate, so a display or
  // driver that does not wait (no vsync, a software renderer) cannot spin
  // a core. The pace is a little shorter than the target: with vsync a
  // frame never misses the display's next refresh, and without it the wait
  // for the next step ends each frame on time (a full period after each
  // frame's start would fall behind the steps by every oversleep and then
  // run two steps in one frame).
  const double period = 1.0 / static_cast<double>(m_Engine->GetClock().GetTargetFrameRate());
  const auto frameEnd =
      m_FrameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period * 0.9));
  if (Clock::now() < frameEnd) {
    std::this_thread::sleep_until(frameEnd);
  }
}

void Program::RunWindowed() {
  for (FrameResult result = Frame(); result != FrameResult::Over; result = Frame()) {
    Pace(result);
  }
}

bool Program::OpenOutput() {
  if (!m_Options.windowed.empty() && !ParseWindowSize(m_Options.windowed, m_Width, m_Height)) {
    Log::Error("--windowed expects a size such as 1280x720, not '{0}'", m_Options.windowed);
    m_ExitCode = 2;
    return false;
  }
  if (m_Options.checkData) {
    return true;  // no output at all
  }
  if (!m_Options.headless) {
    WindowOptions windowOptions;
    windowOptions.width = m_Width;
    windowOptions.height = m_Height;
    windowOptions.fullscreen = m_Options.fullscreen;
    m_Window = SdlWindow::Open(windowOptions);
    if (m_Window == nullptr) {
      m_ExitCode = 1;
      return false;
    }
    m_Width = m_Window->GetOutputWidth();
    m_Height = m_Window->GetOutputHeight();
    // The command line checked the margins against a window's size; a
    // fullscreen output's is known only now.
    UiMargins margins;
    if (m_Options.fullscreen && UiSystem::ParseSafeArea(m_Options.safeArea, margins) &&
        !UiSystem::MarginsLeaveRoom(margins, m_Width, m_Height)) {
      Log::Error("--safe-area '{0}' leaves no room on the {1}x{2} screen", m_Options.safeArea, m_Width, m_Height);
      m_ExitCode = 2;
      return false;
    }
  } else if (!m_Options.screenshot.empty() || !m_Options.shots.empty()) {
    m_Offscreen = OffscreenRenderer::Create(m_Width, m_Height);
    if (m_Offscreen == nullptr) {
      m_ExitCode = 1;
      return false;
    }
  }
  return true;
}

void Program::MakeEngine() {
  m_Engine = std::make_unique<Engine>(m_Options.seed);
  Device& device = m_Engine->GetDevice();
  device.DetectFromEnvironment();
  if (!m_Options.deviceLanguage.empty()) {
    device.SetLocale(m_Options.deviceLanguage);
  }
  if (m_Options.today) {
    device.SetToday(*m_Options.today);
  }
  if (m_Options.headless) {
    device.SetModel("Headless");
  }
  if (m_Height > 0) {
    device.SetAspectRatio(static_cast<float>(m_Width) / static_cast<float>(m_Height));
  }
}

bool Program::LoadGame(const std::string& dataDir) {
  // Drawing comes first so the other systems (the UI) can find it.
  m_Render = &m_Engine->AddSystem(std::make_unique<RenderSystem>(), StepPhase::None);
  m_Render->LoadData(dataDir);
  if (!InstallEngineSystems(*m_Engine, m_Options, dataDir)) {
    return false;
  }
  // The UI lays out against the output from the first step on, not only
  // once a frame has been drawn (headless runs draw just the last one).
  SetUiScreenSize(m_Width, m_Height);
  m_Session = std::make_unique<PlaytestSession>(m_Options);
  if (!m_Session->Install(*m_Engine, m_Width, m_Height) || !AssembleGame(*m_Engine, m_Options, dataDir)) {
    return false;
  }
  m_Session->PrepareTips();
  if (m_Options.watch) {
    StartWatching(*m_Options.watch);
  }
  if (m_Options.world > 0 && !CheckWorldPreviewLevel(m_Options.world, m_Options.loop)) {
    m_ExitCode = 2;  // the cycle's length is known only once the data is in
    return false;
  }
  if (m_Options.world > 0 && !ShowWorldPreview(m_Options.world, m_Options.loop)) {
    return false;
  }
  return m_Options.showPanel.empty() || ShowPreviewPanel(m_Options.showPanel);
}

bool Program::Start() {
  LogLevel level = LogLevel::Info;
  Log::ParseLevel(m_Options.logLevel, level);
  Log::SetLevel(level);
  // The bot's runs are not the player's: without --prefs-dir it plays with
  // settings, scores and events of its own, in a folder removed at exit.
  if (!GiveTheBotFoldersOfItsOwn()) {
    m_ExitCode = 1;
    return false;
  }
  // The log also goes to a rotating file in the state folder.
  Log::OpenFile(GameFolders::StateFor(m_Options) + "/kolva.log");
  Log::Info("Kolva {0} starting{1}", BuildVersion(), m_Options.headless ? " (headless)" : "");
  if (!m_BotFolder.empty()) {
    Log::Info("The bot plays with settings of its own in {0} (removed at exit)", m_BotFolder);
  }
  // SIGINT and SIGTERM stop the loop at its next frame, even one that arrives
  // while the game loads.
  StopSignal::Install();

  if (!m_Options.difficultyReport.empty()) {
    // Runs of its own, each in a game of its own, headless.
    m_ExitCode = WriteDifficultyReport(m_Options, FindDataDir());
    return false;
  }
  if (!OpenOutput()) {
    return false;
  }
  MakeEngine();
  const std::string dataDir = FindDataDir();
  if (m_Options.checkData) {
    m_ExitCode = CheckGameData(dataDir) ? 0 : 1;
    return false;
  }
  if (!LoadGame(dataDir)) {
    m_ExitCode = m_ExitCode != 0 ? m_ExitCode : 1;
    return false;
  }
  // Again: the window's library installs handlers of its own.
  StopSignal::Install();
  if (m_Window != nullptr) {
    m_Presented = std::make_unique<FrameCounter>();
  }
  return true;
}

int Program::Finish() {
  m_Presented.reset();  // its closing line comes before the one below
  Log::Info("Kolva stopped after {0} steps{1}", m_Engine->GetStepCount(),
            StopSignal::IsRaised() ? " (asked to stop)" : "");
  if (!m_Session->Finish(*m_Engine) && m_ExitCode == 0) {
    m_ExitCode = 1;
  }
  return m_ExitCode;
}

int Program::Run() {
  if (!Start()) {
    return m_ExitCode;
  }
  if (m_Window != nullptr) {
    RunWindowed();
  } else {
    RunHeadless();
  }
  return Finish();
}

}  // namespace kolva
