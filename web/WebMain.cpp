// The web build's entry point. The page (web/page/kolva-page.js) turns its URL
// parameters into the command line, mounts the saves folder and starts
// this; the browser's animation frames then run the Program's frames.
#include <emscripten.h>

#include <exception>
#include <string>

#include "app/AppOptions.hpp"
#include "app/BuildVersion.hpp"
#include "app/Program.hpp"
#include "devtools/RunReport.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/io/Log.hpp"
#include "platform/ui/UiSystem.hpp"

// What the page is told (web/page/kolva-page.js).
EM_JS(void, kolva_page_started, (), {
  if (Module.kolvaStarted) Module.kolvaStarted();
});
EM_JS(void, kolva_page_finished, (int code), {
  if (Module.kolvaFinished) Module.kolvaFinished(code);
});

namespace {

// The browser's loop outlives main: the program lives on the heap, for the
// page's whole life.
kolva::Program* g_Program = nullptr;
kolva::AppOptions* g_Options = nullptr;
std::string g_Report;
bool g_Over = false;

void Frame() {
  if (g_Over || g_Program->Frame() != kolva::Program::FrameResult::Over) {
    return;
  }
  g_Over = true;
  emscripten_cancel_main_loop();
  const int code = g_Program->Finish();
  kolva_page_finished(code);
}

}  // namespace

extern "C" {

/// The run report as --report writes it, of the game as it is now (an empty
/// string before the game has started).
EMSCRIPTEN_KEEPALIVE const char* kolva_report() {
  kolva::Engine* engine = g_Program != nullptr ? g_Program->GetEngine() : nullptr;
  if (engine == nullptr) {
    return "";
  }
  kolva::RunReport::Header header;
  header.Version = kolva::BuildVersion();
  header.Seed = g_Options->seed;
  g_Report = kolva::RunReport::Build(*engine, header);
  return g_Report.c_str();
}

/// The screen's safe area in canvas pixels (CSS env(safe-area-inset-*)
/// times the pixel ratio), whenever it changes.
EMSCRIPTEN_KEEPALIVE void kolva_set_safe_area(float left, float top, float right, float bottom) {
  kolva::Engine* engine = g_Program != nullptr ? g_Program->GetEngine() : nullptr;
  kolva::UiSystem* ui = engine != nullptr ? engine->FindSystem<kolva::UiSystem>() : nullptr;
  if (ui != nullptr) {
    ui->SetSafeAreaMargins({left, top, right, bottom});
  }
}

/// The page is hidden (another tab, the phone locked) or covered (the
/// "turn your phone" prompt): the game loses focus as a desktop window does,
/// and pauses. A hidden page gets no more animation frames, so one step runs
/// at once for the pause to land now (the music stops with it); the time
/// away is not caught up when the page shows again (the frames' stall reset).
EMSCRIPTEN_KEEPALIVE void kolva_set_focus(int focused, int hidden) {
  kolva::Engine* engine = g_Program != nullptr ? g_Program->GetEngine() : nullptr;
  if (engine == nullptr || g_Over) {
    return;
  }
  engine->GetInput().QueueFocus(focused != 0);
  if (focused == 0 && hidden != 0) {
    engine->Step();
  }
}

}  // extern "C"

int main(int argc, char** argv) {
  const kolva::ParseResult parsed = kolva::ParseCommandLine(argc, argv);
  if (!parsed.options) {
    return parsed.exitCode;
  }
  g_Options = new kolva::AppOptions(*parsed.options);
  g_Program = new kolva::Program(*g_Options, argv[0]);
  bool started = false;
  try {
    started = g_Program->Start();
  } catch (const std::exception& e) {
    // On the desktop the process would end with the exception's text; here
    // the page shows it.
    kolva::Log::Error("Kolva could not start: {0}", e.what());
    kolva_page_finished(1);
    return 1;
  }
  if (!started) {
    kolva_page_finished(g_Program->GetExitCode());
    return g_Program->GetExitCode();
  }
  kolva_page_started();
  // Every animation frame of the browser; the Program steps the fixed 1/60 s
  // steps that are due and draws.
  emscripten_set_main_loop(Frame, 0, false);
  return 0;
}
