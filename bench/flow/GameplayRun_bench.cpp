// A run of the whole game, headless, as the program plays it: the engine's
// systems as the headless program installs them (offline mixer included),
// the game assembled from the shipped data, a run entered and played with
// the steed invincible, so nothing ends the level early.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/AppOptions.hpp"
#include "app/EngineSetup.hpp"
#include "app/GameAssembly.hpp"
#include "core/EGameState.hpp"
#include "core/Game.hpp"
#include "core/PrefabDatabase.hpp"
#include "devtools/Cheat.hpp"
#include "flow/GameplayState.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/ui/UiSystem.hpp"
#include "player/Player.hpp"
#include "testkit/AllocationCounter.hpp"
#include "testkit/TempDir.hpp"
#include "world/GameData.hpp"
#include "world/LevelData.hpp"

namespace kolva {
namespace {

constexpr int STEPS_PER_SECOND = 60;
/// Game seconds of one measured stretch of play.
constexpr int LEVEL_SECONDS = 60;

class HeadlessGame {
 public:
  HeadlessGame() {
    Log::SetLevel(LogLevel::Error);
    AppOptions options;
    options.headless = true;
    options.prefsDir = m_Dir.Path();
    m_Engine.GetDevice().SetAspectRatio(16.0f / 9.0f);
    m_Engine.AddSystem(std::make_unique<RenderSystem>(), StepPhase::None).LoadData(KOLVA_BENCH_DATA_DIR);
    if (!InstallEngineSystems(m_Engine, options, KOLVA_BENCH_DATA_DIR)) {
      std::abort();
    }
    if (UiSystem* ui = m_Engine.FindSystem<UiSystem>()) {
      ui->SetScreenSize({1280.0f, 720.0f});
    }
    if (!AssembleGame(m_Engine, options, KOLVA_BENCH_DATA_DIR)) {
      std::abort();
    }
  }
  ~HeadlessGame() { Cheat::ResetSwitches(); }
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  Engine& GetEngine() { return m_Engine; }

  /// Enters a run whose first level lasts `levelSeconds`, and plays until
  /// the steed has run in.
  void StartRun(float levelSeconds) {
    Game::GameData().Worlds.front().LevelLength = levelSeconds;
    // Showing world 1 once makes the root take its (new) level length.
    Game::GameData().SetDataForLevel(1, 1);
    Game::Instance()->SwapWorld(EPrefab::World1Object);
    Player::invincibility = true;
    Game::Instance()->States->TransitionTo(EState::Gameplay);
    for (int i = 0; i < 10 * STEPS_PER_SECOND && (Game::Player() == nullptr || Game::Player()->IsDead()); ++i) {
      m_Engine.RunSteps(1);
    }
  }
  /// The gameplay sub-state now.
  static int SubState() { return Game::Instance()->States->GetState(EState::Gameplay)->SubStates()->CurrentStateId(); }

 private:
  testing::TempDir m_Dir;
  Engine m_Engine{1};
};

// A minute of a running level (world, steed, HUD, timers, physics, the
// offline mixer), in one piece; the pools are warm from the first minute.
void BM_MinuteOfALevel(benchmark::State& state) {
  HeadlessGame game;
  game.StartRun(1.0e6f);
  game.GetEngine().RunSteps(LEVEL_SECONDS * STEPS_PER_SECOND);
  const std::uint64_t allocations = testing::AllocationCounter::OnThisThread();
  const std::size_t objects = game.GetEngine().GetScene().GetObjectCount();
  for (auto _ : state) {
    game.GetEngine().RunSteps(LEVEL_SECONDS * STEPS_PER_SECOND);
  }
  const double steps = static_cast<double>(state.iterations()) * LEVEL_SECONDS * STEPS_PER_SECOND;
  state.counters["allocations_per_step"] =
      benchmark::Counter(static_cast<double>(testing::AllocationCounter::OnThisThread() - allocations) / steps);
  state.counters["objects_change"] = benchmark::Counter(
      static_cast<double>(game.GetEngine().GetScene().GetObjectCount()) - static_cast<double>(objects));
  state.counters["still_in_loop"] =
      benchmark::Counter(HeadlessGame::SubState() == static_cast<int>(EGameState::GameLoop) ? 1.0 : 0.0);
}
BENCHMARK(BM_MinuteOfALevel)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly();

// The game over, from the death to the step before the results come in:
// what the outro makes (the rider, the sequence, the fade).
void BM_GameOver(benchmark::State& state) {
  HeadlessGame game;
  game.StartRun(1.0e6f);
  game.GetEngine().RunSteps(STEPS_PER_SECOND);
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    std::uint64_t before = testing::AllocationCounter::OnThisThread();
    Game::Player()->Death();
    for (int i = 0; i < 10 * STEPS_PER_SECOND; ++i) {
      game.GetEngine().RunSteps(1);
      if (Game::Instance()->States->CurrentStateId() == static_cast<int>(EState::Leaderboards)) {
        break;  // this step built the results: not the game over's
      }
      allocations += testing::AllocationCounter::OnThisThread() - before;
      before = testing::AllocationCounter::OnThisThread();
    }
    state.PauseTiming();
    Game::Instance()->States->TransitionTo(EState::Gameplay);
    for (int i = 0; i < 10 * STEPS_PER_SECOND && Game::Player()->IsDead(); ++i) {
      game.GetEngine().RunSteps(1);
    }
    state.ResumeTiming();
  }
  state.counters["allocations"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_GameOver)->Unit(benchmark::kMillisecond)->Iterations(3);

// One level transition, from the level's end to the next game loop (the
// rider's pass, the wipes, the card, the world swap): its time and what it
// allocates, on average and in the last one. Levels of 2 s, so the steed
// meets nothing between two transitions. Twenty transitions play four loops
// through the five worlds; every world made its objects for every loop when
// the run began, so a transition makes none.
void BM_LevelTransition(benchmark::State& state) {
  HeadlessGame game;
  for (LevelData& level : Game::GameData().Worlds) {
    level.LevelLength = 2.0f;
  }
  game.StartRun(2.0f);
  std::uint64_t allocations = 0;
  std::uint64_t last = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0;
         i < 10 * STEPS_PER_SECOND && HeadlessGame::SubState() != static_cast<int>(EGameState::GameTransition); ++i) {
      game.GetEngine().RunSteps(1);
    }
    state.ResumeTiming();
    const std::uint64_t before = testing::AllocationCounter::OnThisThread();
    for (int i = 0; i < 10 * STEPS_PER_SECOND && HeadlessGame::SubState() != static_cast<int>(EGameState::GameLoop);
         ++i) {
      game.GetEngine().RunSteps(1);
    }
    last = testing::AllocationCounter::OnThisThread() - before;
    allocations += last;
  }
  state.counters["allocations"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["allocations_last"] = benchmark::Counter(static_cast<double>(last));
}
BENCHMARK(BM_LevelTransition)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace kolva

BENCHMARK_MAIN();
