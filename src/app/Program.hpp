#pragma once

#include <memory>
#include <string>

#include "app/AppOptions.hpp"

namespace kolva {

class Engine;
class OffscreenRenderer;
class PlaytestSession;
class RenderSystem;
class Renderer;
class SdlWindow;

/// The program: picks the backend, loads the data, builds the root and runs
/// the main loop until the window closes, the step budget is spent or
/// SIGINT / SIGTERM arrives; then the play-testing outputs are written.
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
  /// Runs the --frames steps as fast as possible; with --screenshot, renders
  /// the last one offscreen and writes it.
  int RunHeadless(Engine& engine, RenderSystem& render, OffscreenRenderer* offscreen, PlaytestSession& session);
  /// The display loop: real time turned into fixed steps, a frame rendered
  /// after the steps, until the window closes (or --frames steps ran).
  int RunWindowed(Engine& engine, RenderSystem& render, SdlWindow& window, PlaytestSession& session);
  /// After each step: the --shot pictures due at it, drawn into `renderer`
  /// (nothing is presented). False when one could not be written.
  bool TakeShots(Engine& engine, RenderSystem& render, Renderer* renderer, PlaytestSession& session);
  /// Tells the UI the output's size in pixels (at start and before the steps
  /// of every frame, so a resize reaches the layout before the next draw).
  static void SetUiScreenSize(Engine& engine, int width, int height);
  /// Writes the renderer's current output to the PNG file `path`.
  static bool SaveScreenshot(Renderer& renderer, const std::string& path);

  AppOptions m_Options;
  std::string m_Argv0;
};

}  // namespace kolva
