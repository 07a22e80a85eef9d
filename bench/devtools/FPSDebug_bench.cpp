// What the developer overlay costs a frame at 1280 × 720 on the software
// renderer: the game assembled headless as a developer run (the overlay
// shown, the cheat panel hidden) against the same game without, both with
// the flow's screens left, so a frame is a step and the UI drawn over the
// empty game image. The overlay's rate is made to change at every refresh
// (frames presented 16 and 17 ms apart in turn), its worst case. Reports
// the text rasters per frame (the overlay's two labels can change once per
// refresh, every 15 steps) and the heap allocations per frame.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AppOptions.hpp"
#include "app/EngineSetup.hpp"
#include "app/GameAssembly.hpp"
#include "core/Game.hpp"
#include "devtools/FPSDebug.hpp"
#include "platform/backend/headless/OffscreenRenderer.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/UiSystem.hpp"
#include "testkit/AllocationCounter.hpp"
#include "testkit/TempDir.hpp"
#include "ui/UI.hpp"

namespace kolva {
namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

struct BenchRun final {
  explicit BenchRun(bool developer) {
    Log::SetLevel(LogLevel::Error);
    output = OffscreenRenderer::Create(WIDTH, HEIGHT);
    engine = std::make_unique<Engine>(1);
    engine->GetDevice().SetAspectRatio(static_cast<float>(WIDTH) / HEIGHT);
    engine->GetDevice().SetModel("Headless");
    render = &engine->AddSystem(std::make_unique<RenderSystem>(), StepPhase::None);
    render->LoadData(KOLVA_BENCH_DATA_DIR);
    AppOptions options;
    options.headless = true;
    options.developer = developer;
    options.prefsDir = prefs.Path();
    if (!InstallEngineSystems(*engine, options, KOLVA_BENCH_DATA_DIR)) {
      std::abort();
    }
    engine->GetSystem<UiSystem>().SetScreenSize({static_cast<float>(WIDTH), static_cast<float>(HEIGHT)});
    if (!AssembleGame(*engine, options, KOLVA_BENCH_DATA_DIR)) {
      std::abort();
    }
    Game::Instance()->States->TransitionTo(AState::INVALID);
    if (Image* black = Game::UI().GetFullScreenFadeOutImage()) {
      black->GetGameObject().SetActive(false);
    }
    overlay = Game::UI().GetMainCanvas()->GetGameObject().GetComponentInChildren<FPSDebug>();
    if (developer && overlay == nullptr) {
      std::abort();
    }
    engine->RunSteps(60);  // a whole second: the profile's averages are in
  }
  ~BenchRun() { engine.reset(); }

  testing::TempDir prefs;
  std::unique_ptr<OffscreenRenderer> output;
  std::unique_ptr<Engine> engine;
  RenderSystem* render = nullptr;
  FPSDebug* overlay = nullptr;
};

void RunFrames(benchmark::State& state, bool developer, bool rateChanges = true, bool overlayShown = true) {
  BenchRun run(developer);
  if (run.overlay != nullptr && !overlayShown) {
    run.overlay->GetGameObject().SetActive(false);
  }
  run.render->RenderFrame(run.output->GetRenderer());  // warm: rasters made
  const UiSystem& ui = run.engine->GetSystem<UiSystem>();
  const std::uint64_t rasters = ui.GetTextRasterCount();
  const std::uint64_t news = testing::AllocationCounter::News();
  StepProfile& profile = run.engine->GetProfile();
  auto presented = StepProfile::Clock::now();
  std::uint64_t frame = 0;
  for (auto _ : state) {
    // A frame shown 16 or 17 ms, in turn: the rate changes at every refresh.
    if (rateChanges) {
      presented += std::chrono::milliseconds(16 + static_cast<int>((frame++ / 15) % 2));
      profile.Record(ProfilePhase::Present, presented, presented);
    }
    run.engine->Step();
    run.render->RenderFrame(run.output->GetRenderer());
  }
  const auto count = static_cast<double>(state.iterations());
  state.counters["text_rasters_per_frame"] = static_cast<double>(ui.GetTextRasterCount() - rasters) / count;
  state.counters["news_per_frame"] = static_cast<double>(testing::AllocationCounter::News() - news) / count;
}

void BM_FrameWithOverlay(benchmark::State& state) {
  RunFrames(state, true);
}
// The same with the rate standing still (a headless step's 59): only the
// frame-time line can change, once a second.
void BM_FrameWithSteadyOverlay(benchmark::State& state) {
  RunFrames(state, true, false);
}
// A developer run with the overlay's object hidden: what the hidden cheat
// panel costs, and the base the overlay's own cost is read against.
void BM_FrameWithOverlayHidden(benchmark::State& state) {
  RunFrames(state, true, false, false);
}
void BM_FrameWithoutOverlay(benchmark::State& state) {
  RunFrames(state, false);
}

BENCHMARK(BM_FrameWithOverlay)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameWithSteadyOverlay)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameWithOverlayHidden)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameWithoutOverlay)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace kolva

BENCHMARK_MAIN();
