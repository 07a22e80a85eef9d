#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "app/AppOptions.hpp"
#include "app/PresentPacer.hpp"
#include "platform/time/FixedStepDriver.hpp"

namespace kolva {

class Engine;
class FrameCounter;
class OffscreenRenderer;
class PlaytestSession;
class RenderSystem;
class Renderer;
class SdlWindow;

/// The program: picks the backend, loads the data, builds the root and runs
/// the main loop until the window closes, the step budget is spent or
/// SIGINT / SIGTERM arrives; then the play-testing outputs are written.
///
/// The windowed loop is a frame at a time (Frame), so that a caller that
/// owns the loop (a browser's animation frames) runs the same frames as the
/// desktop's own loop (Run). Either way the order is Start, then Frame
/// until it says the loop is over, then Finish; the Program owns the
/// window, the engine and the session from Start to its destruction.
class Program final {
 public:
  /// What a frame did, which tells the desktop loop how long to wait.
  enum class FrameResult {
    Drawn,      ///< a frame was drawn and presented
    Unchanged,  ///< no step was due and nothing asked for a redraw: nothing drawn
    Minimized,  ///< the window is minimised: nothing drawn
    Over,       ///< the loop is over (closed, stopped, --frames spent): call Finish
  };

  Program(AppOptions options, std::string argv0);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  /// Runs the program to its end: Start, the loop (headless or windowed),
  /// Finish. Returns the process exit code.
  int Run();

  /// Opens the output, loads the data and assembles the game. False when
  /// the program has nothing more to do (a failure, --check-data, the
  /// difficulty report): GetExitCode() says how it ended.
  bool Start();
  /// Whether Start opened a window (else the steps run headless).
  bool IsWindowed() const { return m_Window != nullptr; }
  /// One frame of the windowed loop: the window's events, the fixed steps
  /// due after the real time since the last frame, and a drawn frame when
  /// something changed. Only after a Start that returned true with a window.
  FrameResult Frame();
  /// Writes the play-testing outputs; returns the exit code. Once, after the
  /// loop.
  int Finish();
  /// The exit code so far (a failed Start's, or a frame's that failed to
  /// write a picture).
  int GetExitCode() const { return m_ExitCode; }
  /// The engine, from Start on (nullptr before).
  Engine* GetEngine() { return m_Engine.get(); }

 private:
  using Clock = std::chrono::steady_clock;

  /// The data folder (GameFolders::FindData: --data, else from the
  /// program's own place).
  std::string FindDataDir() const;
  /// A bot run (--autoplay, --difficulty-report) without --prefs-dir gets a
  /// fresh folder of its own for settings, scores, events and the log, so it
  /// never touches the player's; removed when the program goes. False, after
  /// logging why, when none can be made.
  bool GiveTheBotFoldersOfItsOwn();

  /// Opens the window, or the offscreen target headless runs draw into.
  bool OpenOutput();
  /// Makes the engine and tells its device what it runs on.
  void MakeEngine();
  /// Adds the systems, loads the data, assembles the game and the previews.
  bool LoadGame(const std::string& dataDir);
  /// Runs the --frames steps as fast as possible; with --screenshot, renders
  /// the last one offscreen and writes it.
  void RunHeadless();
  /// The desktop's display loop: Frame after Frame, each paced to the game's
  /// frame rate.
  void RunWindowed();
  /// Waits after a frame as `result` asks (the desktop loop only).
  void Pace(FrameResult result) const;
  /// The steps of one frame; how many ran.
  int RunDueSteps(double elapsedSeconds);
  /// After each step: the --shot pictures due at it, drawn into `renderer`
  /// (nothing is presented). False when one could not be written.
  bool TakeShots(Renderer* renderer);
  /// The last picture (--screenshot) of a windowed run, before Finish.
  FrameResult EndWindowed(bool drawLastFrame);
  /// Tells the UI the output's size in pixels (at start and before the steps
  /// of every frame, so a resize reaches the layout before the next draw).
  void SetUiScreenSize(int width, int height);
  /// Writes the renderer's current output to the PNG file `path`.
  static bool SaveScreenshot(Renderer& renderer, const std::string& path);

  AppOptions m_Options;
  std::string m_Argv0;
  int m_Width = 1280;
  int m_Height = 720;
  int m_ExitCode = 0;
  // The outputs outlive the engine: textures made through them go with it.
  std::unique_ptr<SdlWindow> m_Window;
  std::unique_ptr<OffscreenRenderer> m_Offscreen;
  std::unique_ptr<Engine> m_Engine;
  RenderSystem* m_Render = nullptr;  // owned by the engine
  std::unique_ptr<PlaytestSession> m_Session;
  // The windowed loop's state between frames.
  FixedStepDriver m_Driver;
  Clock::time_point m_FrameStart;
  bool m_LoopStarted = false;
  int m_StepsRun = 0;
  std::unique_ptr<FrameCounter> m_Presented;
  PresentPacer m_PresentPacer;  ///< holds presents back to an even beat where there is no vsync
  std::string m_BotFolder;      ///< the bot's own folder (removed with the Program), or empty
};

}  // namespace kolva
