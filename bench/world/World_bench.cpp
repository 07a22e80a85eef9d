// The world of a running level, headless: the shipped world 5 (every
// obstacle kind) in loop 3, every layer scrolling, all four spawn routines
// running at their shortest delays with every obstacle spawn doubled, so
// the screen holds the most objects the data can put on it. Reports the
// time of one step and, per step, the heap allocations and the objects
// made (both must be 0 once the pools are warm); and the time to show a
// world whose object exists (layers laid out afresh, its pools warm).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameContent.hpp"
#include "core/Game.hpp"
#include "core/PrefabDatabase.hpp"
#include "game/GameRootBuilder.hpp"
#include "game/GameRootData.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/scene/GameObject.hpp"
#include "testkit/AllocationCounter.hpp"
#include "testkit/TempDir.hpp"
#include "world/GameData.hpp"
#include "world/World.hpp"

namespace kolva {
namespace {

/// An engine with drawing data, physics, the game's templates and a root
/// built from the shipped data, in no state.
class Headless {
 public:
  Headless() {
    Log::SetLevel(LogLevel::Error);
    m_Engine.AddSystem(std::make_unique<RenderSystem>(), StepPhase::None).LoadData(KOLVA_BENCH_DATA_DIR);
    m_Engine.AddSystem(std::make_unique<PhysicsWorld>(), StepPhase::Physics);
    GameContent& content = m_Engine.AddSystem(std::make_unique<GameContent>(), StepPhase::None);
    DataReport report;
    GameRootData data;
    if (!content.Load(KOLVA_BENCH_DATA_DIR, report) ||
        !GameRootData::Load(KOLVA_BENCH_DATA_DIR, data, report, &content.GetLibrary())) {
      report.LogErrors();
      std::abort();
    }
    GameRootBuilder::Build(
        m_Engine.GetScene(), std::move(data), {KOLVA_BENCH_DATA_DIR, m_Dir.Path(), m_Dir.Path(), ""},
        [](EState) { return std::unique_ptr<AState>(); }, &content.GetLibrary());
  }
  Headless(const Headless&) = delete;
  Headless& operator=(const Headless&) = delete;

  Engine& GetEngine() { return m_Engine; }

  /// Level `level` of `loop` in its world of the cycle, shown.
  World& Show(int level, int loop) {
    Game::GameData().SetDataForLevel(level, loop);
    Game::Instance()->SwapWorld(Game::LevelCycle()[static_cast<std::size_t>(level - 1)]);
    return *Game::World();
  }

 private:
  testing::TempDir m_Dir;
  Engine m_Engine{1};
};

void BM_WorldStepLoop3(benchmark::State& state) {
  Headless game;
  GameData& data = Game::GameData();
  World& world = game.Show(5, 3);
  // The densest the data allows: every delay at its minimum, every obstacle
  // spawn a double spawn.
  data.ObstacleDelay.max = data.ObstacleDelay.min;
  data.PropDelay.max = data.PropDelay.min;
  data.AppleDelay.max = data.AppleDelay.min;
  data.CarrotDelay.max = data.CarrotDelay.min;
  data.DoubleSpawnChance = 1.0f;
  world.IsMoving = true;
  world.PowerupSpeedBoost = 1.35f;
  world.StartSpawning();
  Engine& engine = game.GetEngine();
  engine.RunSteps(60 * 60);  // a minute: every pool holds what the screen needs

  const std::uint64_t allocations = testing::AllocationCounter::All();
  const std::size_t objects = engine.GetScene().GetObjectCount();
  for (auto _ : state) {
    engine.Step();
  }
  const auto steps = static_cast<double>(state.iterations());
  state.counters["allocations_per_step"] =
      benchmark::Counter(static_cast<double>(testing::AllocationCounter::All() - allocations) / steps);
  const std::size_t inPlay = world.obstacles.UsedObjects().size() + world.pickups.UsedObjects().size() +
                             world.powerups.UsedObjects().size() + world.props.UsedObjects().size();
  state.counters["objects_made_per_step"] =
      benchmark::Counter(static_cast<double>(engine.GetScene().GetObjectCount() - objects) / steps);
  state.counters["objects_in_play"] = benchmark::Counter(static_cast<double>(inPlay));
}
BENCHMARK(BM_WorldStepLoop3)->Unit(benchmark::kMicrosecond)->Iterations(20000)->Repetitions(5)->ReportAggregatesOnly();

// Showing a world whose object already exists, as a level change does:
// every strip laid out afresh, the level's obstacle kinds set up from the
// objects kept from before, the pickup layers initialised.
void BM_ActivateWorld(benchmark::State& state) {
  Headless game;
  World& world = game.Show(5, 3);
  GameObject& object = world.GetGameObject();
  game.GetEngine().RunSteps(10);
  for (auto _ : state) {
    state.PauseTiming();
    object.SetActive(false);
    state.ResumeTiming();
    object.SetActive(true);
  }
}
BENCHMARK(BM_ActivateWorld)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

// The first showing of a world: its object made from the template (every
// strip, the props' clones, one object per obstacle kind) and laid out.
void BM_FirstShowingOfAWorld(benchmark::State& state) {
  Headless game;
  Game::GameData().SetDataForLevel(5, 1);
  PrefabDatabase& prefabs = Game::Prefabs();
  for (auto _ : state) {
    GameObject* object = prefabs.InstantiatePrefab(EPrefab::World5Object, nullptr);
    object->SetActive(true);
    state.PauseTiming();
    object->SetActive(false);
    game.GetEngine().GetScene().Destroy(*object);
    game.GetEngine().Step();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstShowingOfAWorld)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace
}  // namespace kolva

BENCHMARK_MAIN();
