// Hours of play in one process, as the program plays them headless.
//
// BM_BotPlay/N: the bot plays from the program's start, run after run
// (death, results, retry), for N steps; the CPU per step of the whole
// stretch, and the live objects, physics bodies and components at its end.
// A step after a million costs what one in the first ten thousand costs
// when nothing piles up from run to run or level to level.
//
// BM_TenLoops: the steed invincible, ten loops of the five worlds at the
// shipped level lengths; the objects, bodies and components a second into
// the play of level 1 and the most any later level holds more then (0:
// flat), and the CPU of loop 10 against loop 1.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "app/AppOptions.hpp"
#include "app/HeadlessGame.hpp"
#include "core/EGameState.hpp"
#include "core/FiniteStateMachine.hpp"
#include "core/Game.hpp"
#include "devtools/Cheat.hpp"
#include "flow/GameplayState.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Scene.hpp"
#include "player/Player.hpp"
#include "services/TipSettings.hpp"
#include "testkit/TempDir.hpp"

namespace kolva {
namespace {

struct Counts {
  double objects = 0.0;
  double bodies = 0.0;
  double components = 0.0;
};

std::size_t ComponentsUnder(const GameObject& object) {
  std::size_t n = object.GetComponentCount();
  for (const GameObject* child : object.GetChildren()) {
    n += ComponentsUnder(*child);
  }
  return n;
}

Counts CountsOf(Engine& engine) {
  Counts counts;
  counts.objects = static_cast<double>(engine.GetScene().GetObjectCount());
  const PhysicsWorld* physics = engine.FindSystem<PhysicsWorld>();
  counts.bodies = physics != nullptr ? static_cast<double>(physics->GetBodyCount()) : 0.0;
  std::size_t components = 0;
  for (const GameObject* root : engine.GetScene().GetRootObjects()) {
    components += ComponentsUnder(*root);
  }
  counts.components = static_cast<double>(components);
  return counts;
}

double CpuSeconds() {
  return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

std::unique_ptr<HeadlessGame> StartGame(AppOptions& options, const testing::TempDir& dir) {
  Log::SetLevel(LogLevel::Error);
  options.headless = true;
  options.prefsDir = dir.Path();
  std::unique_ptr<HeadlessGame> game = HeadlessGame::Start(options, KOLVA_BENCH_DATA_DIR);
  if (game == nullptr) {
    std::abort();
  }
  return game;
}

void BM_BotPlay(benchmark::State& state) {
  const auto steps = static_cast<int>(state.range(0));
  Counts end;
  double cpu = 0.0;
  for (auto _ : state) {
    const testing::TempDir dir;
    AppOptions options;
    options.autoplay = true;
    std::unique_ptr<HeadlessGame> game = StartGame(options, dir);
    const double start = CpuSeconds();
    game->GetEngine().RunSteps(steps);
    cpu = CpuSeconds() - start;
    end = CountsOf(game->GetEngine());
  }
  state.counters["cpu_us_per_step"] = 1.0e6 * cpu / steps;
  state.counters["objects"] = end.objects;
  state.counters["bodies"] = end.bodies;
  state.counters["components"] = end.components;
}
BENCHMARK(BM_BotPlay)->Arg(10000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kSecond);

void BM_TenLoops(benchmark::State& state) {
  constexpr int LOOPS = 10;
  Counts first;
  Counts most;
  double firstLoopCpu = 0.0;
  double lastLoopCpu = 0.0;
  for (auto _ : state) {
    const testing::TempDir dir;
    AppOptions options;
    // Nothing presses: a new player's first run would wait at the first
    // obstacle for the jump its tip asks for.
    options.script.learnt = TipSettings::ALL_LEARNT;
    std::unique_ptr<HeadlessGame> game = StartGame(options, dir);
    Engine& engine = game->GetEngine();
    Player::invincibility = true;
    Game::Instance()->States->TransitionTo(EState::Gameplay);
    const auto& run = static_cast<const GameplayState&>(*Game::Instance()->States->GetState(EState::Gameplay));
    const auto inLoop = [&run] { return run.SubStates()->CurrentStateId() == static_cast<int>(EGameState::GameLoop); };
    // The counts are taken a second into each level's play, when nothing of
    // its transition (the rider, the card) is left.
    constexpr int SETTLE_STEPS = 60;
    int settle = -1;
    bool wasInLoop = false;
    bool counted = false;
    int loop = run.Loop();
    double loopStart = CpuSeconds();
    while (run.Loop() <= LOOPS) {
      engine.RunSteps(1);
      const bool nowInLoop = inLoop();
      if (nowInLoop && !wasInLoop) {
        settle = SETTLE_STEPS;
      }
      wasInLoop = nowInLoop;
      if (settle >= 0 && settle-- == 0) {
        const Counts now = CountsOf(engine);
        if (!counted) {
          first = most = now;
          counted = true;
        }
        most.objects = std::max(most.objects, now.objects);
        most.bodies = std::max(most.bodies, now.bodies);
        most.components = std::max(most.components, now.components);
      }
      if (run.Loop() != loop) {
        const double cpu = CpuSeconds();
        (loop == 1 ? firstLoopCpu : lastLoopCpu) = cpu - loopStart;
        loopStart = cpu;
        loop = run.Loop();
      }
    }
    Cheat::ResetSwitches();
  }
  state.counters["objects"] = first.objects;
  state.counters["bodies"] = first.bodies;
  state.counters["components"] = first.components;
  state.counters["objects_grown"] = most.objects - first.objects;
  state.counters["bodies_grown"] = most.bodies - first.bodies;
  state.counters["components_grown"] = most.components - first.components;
  state.counters["loop10_vs_loop1_cpu"] = firstLoopCpu > 0.0 ? lastLoopCpu / firstLoopCpu : 0.0;
}
BENCHMARK(BM_TenLoops)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace kolva

BENCHMARK_MAIN();
