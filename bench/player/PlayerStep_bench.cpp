// The steed's share of a step of a running level, headless: the game built
// from the shipped data, world 1 shown, the steed galloping and played by
// presses (jump, double jump, glitch, a carrot now and then). Each step is
// timed twice over the same script: with the steed in play and with its
// object hidden; the difference of the medians is the steed's share (its
// input, contacts, physics body, update and timer events). Allocations are
// counted per step with the steed in play, after a warm-up that has made
// the ghost and every timed step once; the ghost must be made once per run
// of the program.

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
#include "platform/audio/AudioSystem.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/physics/PhysicsSettings.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/UiSystem.hpp"
#include "player/Player.hpp"
#include "services/audio/AudioDatabaseLoader.hpp"
#include "testkit/AllocationCounter.hpp"
#include "testkit/TempDir.hpp"
#include "world/GameData.hpp"
#include "world/World.hpp"

namespace kolva {
namespace {

/// Steps of the press script's cycle: a jump, a second jump at its peak, the
/// glitch, a jump again, and a carrot under the steed once a cycle.
constexpr int CYCLE = 240;
constexpr int WARM_UP_STEPS = 4 * CYCLE;

/// The game standing in world 1 with the steed started.
struct Stage {
  Stage() {
    DataReport report;
    engine.AddSystem(std::make_unique<RenderSystem>(), StepPhase::None).LoadData(KOLVA_BENCH_DATA_DIR);
    UiSystem::Install(engine, "").SetScreenSize({1280.0f, 720.0f});
    const PhysicsSettings physics = PhysicsSettings::Load(KOLVA_BENCH_DATA_DIR "/physics.json", report);
    engine.AddSystem(std::make_unique<PhysicsWorld>(physics.GetGravity()), StepPhase::Physics);
    engine.AddSystem(std::make_unique<TweenManager>(), StepPhase::Animation);
    engine.AddSystem(AudioSystem::CreateOffline(), StepPhase::EndOfStep);
    GameRootData data;
    if (!content.Load(KOLVA_BENCH_DATA_DIR, report) ||
        !GameRootData::Load(KOLVA_BENCH_DATA_DIR, data, report, &content.GetLibrary())) {
      std::abort();
    }
    GameRootBuilder::Build(
        engine.GetScene(), std::move(data),
        {KOLVA_BENCH_DATA_DIR, dir.Path(), dir.Path(), AudioDatabaseLoader::DefaultAudioDir()},
        [](EState) { return std::unique_ptr<AState>(); }, &content.GetLibrary());
    Game::GameData().SetDataForLevel(1, 1);
    Game::Instance()->SwapWorld(EPrefab::World1Object);
    steed = Game::Prefabs().TryGetInstance(EPrefab::PlayerObject)->GetComponent<Player>();
    carrot = content.GetLibrary().Instantiate("Carrot", engine.GetScene());
    engine.RunSteps(2);
    steed->Init();
  }

  /// One step of the script (the press of step n is latched by it).
  void Step() {
    const int n = static_cast<int>(step++ % CYCLE);
    if (n == 10 || n == 40 || n == 45 || n == 120) {
      engine.GetInput().QueueKeyDown(Key::Space);
    } else if (n == 11 || n == 41 || n == 46 || n == 121) {
      engine.GetInput().QueueKeyUp(Key::Space);
    }
    if (n == 180) {
      carrot->GetTransform().SetPosition({Player::START_X, -2.4f});
      carrot->SetActive(true);
    }
    engine.Step();
  }

  testing::TempDir dir;
  Engine engine;
  GameContent content;
  Player* steed = nullptr;
  GameObject* carrot = nullptr;
  std::uint64_t step = 0;
};

void RunSteps(benchmark::State& state, bool steedInPlay) {
  Log::SetLevel(LogLevel::Error);
  Stage stage;
  stage.steed->GetGameObject().SetActive(steedInPlay);
  for (int i = 0; i < WARM_UP_STEPS; ++i) {
    stage.Step();
  }
  const Animator* ghost = stage.steed->GetGhost();
  const std::uint64_t news = testing::AllocationCounter::News();
  const std::uint64_t mallocs = testing::AllocationCounter::Mallocs();
  std::uint64_t steps = 0;
  for (auto _ : state) {
    stage.Step();
    ++steps;
  }
  state.counters["news/step"] =
      static_cast<double>(testing::AllocationCounter::News() - news) / static_cast<double>(steps);
  state.counters["mallocs/step"] =
      static_cast<double>(testing::AllocationCounter::Mallocs() - mallocs) / static_cast<double>(steps);
  if (steedInPlay) {
    state.counters["ghosts made"] = Game::Prefabs().GetInstance(EPrefab::PlayerGhostObject) != nullptr ? 1.0 : 0.0;
    state.counters["ghost kept"] = stage.steed->GetGhost() == ghost ? 1.0 : 0.0;
    state.counters["alive"] = stage.steed->IsDead() ? 0.0 : 1.0;
  }
}

// A step of the standing level with the steed played by the script.
void BM_StepWithSteed(benchmark::State& state) {
  RunSteps(state, true);
}
BENCHMARK(BM_StepWithSteed)->Unit(benchmark::kMicrosecond)->Iterations(20 * CYCLE)->Repetitions(9);

// The same step with the steed's object hidden: the rest of the step.
void BM_StepWithoutSteed(benchmark::State& state) {
  RunSteps(state, false);
}
BENCHMARK(BM_StepWithoutSteed)->Unit(benchmark::kMicrosecond)->Iterations(20 * CYCLE)->Repetitions(9);

}  // namespace
}  // namespace kolva

BENCHMARK_MAIN();
