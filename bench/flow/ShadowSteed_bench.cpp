// The shadow of the best daily run, in the game as the program builds it
// (headless, drawn into an offscreen output of 1280 x 720): a casual
// player's daily run is stored as the day's best, the next daily run plays
// with its shadow. What the shadow costs a frame is its step (the replayed
// presses by the jump's rules, its animator's parameters), timed alone with
// the allocations it makes, and its picture: the same frame drawn with the
// shadow shown and hidden.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/HeadlessGame.hpp"
#include "app/PlaytestSession.hpp"
#include "core/EState.hpp"
#include "core/FiniteStateMachine.hpp"
#include "core/Game.hpp"
#include "flow/GameplayState.hpp"
#include "flow/RunRecording.hpp"
#include "flow/ShadowSteed.hpp"
#include "platform/backend/headless/OffscreenRenderer.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/scene/GameObject.hpp"
#include "player/Player.hpp"
#include "testkit/AllocationCounter.hpp"
#include "testkit/TempDir.hpp"

namespace kolva {
namespace {

GameplayState& Gameplay() {
  return *dynamic_cast<GameplayState*>(Game::Instance()->States->GetState(EState::Gameplay));
}

/// A game whose second daily run is under way with the first one's shadow.
class ShadowGame {
 public:
  ShadowGame() {
    Log::SetLevel(LogLevel::Error);
    m_Options.headless = true;
    m_Options.autoplay = true;
    m_Options.player = "casual";
    m_Options.seed = 5;
    m_Options.prefsDir = m_Dir.Path();
    m_Options.today = CalendarDate{2025, 6, 1};
    m_Output = OffscreenRenderer::Create(1280, 720);
    m_Game = HeadlessGame::Start(m_Options, KOLVA_BENCH_DATA_DIR);
    if (m_Game == nullptr || m_Output == nullptr) {
      std::abort();
    }
    Gameplay().Runs().PlayDailyNext(*m_Options.today);
    // The first run ends (it is the day's best), the retry is today's run
    // again, with the shadow.
    bool ended = false;
    for (int i = 0; i < 60 * 60 * 30 && !(ended && Shadow() != nullptr && Shadow()->IsShown()); ++i) {
      GetEngine().Step();
      ended = ended || Gameplay().Runs().HasEndedRun();
    }
    if (Shadow() == nullptr || !Shadow()->IsShown()) {
      std::abort();
    }
  }

  Engine& GetEngine() { return m_Game->GetEngine(); }
  ShadowSteed* Shadow() { return Gameplay().Runs().GetShadow(); }
  void Draw() { GetEngine().GetSystem<RenderSystem>().RenderFrame(m_Output->GetRenderer()); }

 private:
  testing::TempDir m_Dir;
  AppOptions m_Options;
  std::unique_ptr<OffscreenRenderer> m_Output;  // outlives the game's textures
  std::unique_ptr<HeadlessGame> m_Game;
};

// A copy of the shadow played alone over the stored best run's whole
// length: the time and the allocations of its steps.
void BM_ShadowStep(benchmark::State& state) {
  ShadowGame game;
  RunRecording best;
  std::string error;
  if (!RunRecording::Load(RunRecords::BestDailyRunPath(), best, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  ShadowSteed& shadow = *game.Shadow();
  const JumpRules rules = Game::Player()->GetJumpRules();
  std::uint64_t allocations = 0;
  long long steps = 0;
  double seconds = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    shadow.Play(best.presses, best.inPlay, best.endStep + 1, rules);
    const std::uint64_t before = testing::AllocationCounter::OnThisThread();
    const auto start = std::chrono::steady_clock::now();
    state.ResumeTiming();
    for (std::uint32_t step = 1; step <= best.endStep; ++step) {
      shadow.Step(step, true);
    }
    state.PauseTiming();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    allocations += testing::AllocationCounter::OnThisThread() - before;
    steps += best.endStep;
    state.ResumeTiming();
  }
  state.counters["ns_per_step"] = seconds * 1.0e9 / static_cast<double>(steps);
  state.counters["allocations_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
}
BENCHMARK(BM_ShadowStep)->Unit(benchmark::kMillisecond)->Iterations(20);

// The same frame drawn with the shadow shown (range 1) and hidden (0): the
// difference is the shadow's picture.
void BM_FrameWithTheShadow(benchmark::State& state) {
  ShadowGame game;
  game.Shadow()->GetGameObject().SetActive(state.range(0) != 0);
  game.Draw();  // its picture made
  for (auto _ : state) {
    game.Draw();
  }
}
BENCHMARK(BM_FrameWithTheShadow)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0)
    ->Repetitions(9)
    ->ReportAggregatesOnly();

}  // namespace
}  // namespace kolva

BENCHMARK_MAIN();
