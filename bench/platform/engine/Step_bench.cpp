// One engine step of a busy level: 2,000 active objects each with an
// updating component, 200 running tweens and 100 routines. Reports the time
// per step and the heap allocations per step (counted by replacing the global
// allocation functions in this program); the latter must be 0 once warm.
// The same level with 20,000 more objects kept inactive among them, as pools
// keep theirs, costs what it costs without them.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "platform/engine/Engine.hpp"
#include "platform/routine/Routine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/tween/TweenManager.hpp"
#include "testkit/AllocationCounter.hpp"

namespace kolva {
namespace {

constexpr int OBJECT_COUNT = 2000;
constexpr int ROUTINE_COUNT = 100;
constexpr int LONE_TWEEN_COUNT = 150;
constexpr int SEQUENCE_COUNT = 10;
constexpr int TWEENS_PER_SEQUENCE = 5;  // 150 + 10 × 5 = 200 tweens
constexpr int IDLE_PER_OBJECT = 10;     // 20,000 idle objects with the pool

/// Scrolls its object leftwards and wraps it round, like a pooled prop.
class Scroller final : public Component {
 public:
  KOLVA_COMPONENT(Scroller, Component)

  void Update() override {
    Transform& t = GetTransform();
    Vec2 p = t.GetLocalPosition();
    p.x -= 7.5f * GetEngine().GetClock().GetDeltaTime();
    if (p.x < -12.0f) {
      p.x += 24.0f;
    }
    t.SetLocalPosition(p);
  }
};

/// A routine that waits a step, then a few seconds, for ever.
Routine Ticker(int* ticks, float seconds) {
  for (;;) {
    co_await WaitForNextStep{};
    ++*ticks;
    co_await WaitForSeconds{seconds};
  }
}

/// A level's worth of objects, tweens and routines, stepped until warm.
struct BusyLevel {
  Engine engine{7};
  int ticks = 0;

  /// With `idlePool`, each active object is followed by IDLE_PER_OBJECT
  /// inactive ones of the same kind.
  explicit BusyLevel(bool idlePool = false) {
    TweenManager& tweens = engine.AddSystem(std::make_unique<TweenManager>(), StepPhase::Animation);
    Scene& scene = engine.GetScene();
    std::vector<GameObject*> objects;
    for (int i = 0; i < OBJECT_COUNT; ++i) {
      GameObject& o = scene.CreateObject("object " + std::to_string(i));
      o.GetTransform().SetLocalPosition({static_cast<float>(i % 24) - 12.0f, static_cast<float>(i % 7)});
      Scroller& s = o.AddComponent<Scroller>();
      if (i < ROUTINE_COUNT) {
        s.StartRoutine(Ticker(&ticks, 0.5f + 0.01f * static_cast<float>(i)));
      }
      objects.push_back(&o);
      for (int k = 0; idlePool && k < IDLE_PER_OBJECT; ++k) {
        GameObject& idle = scene.CreateObject("idle");
        idle.AddComponent<Scroller>();
        idle.SetActive(false);
      }
    }
    for (int i = 0; i < LONE_TWEEN_COUNT; ++i) {
      GameObject& o = *objects[static_cast<std::size_t>(i)];
      tweens.Scale(o.GetTransform(), {1.5f, 0.5f}, 1.0f + 0.02f * static_cast<float>(i)).SetLoops(-1);
    }
    for (int i = 0; i < SEQUENCE_COUNT; ++i) {
      Sequence s = tweens.CreateSequence();
      for (int k = 0; k < TWEENS_PER_SEQUENCE; ++k) {
        GameObject& o = *objects[static_cast<std::size_t>(LONE_TWEEN_COUNT) +
                                 static_cast<std::size_t>(i * TWEENS_PER_SEQUENCE + k)];
        s.Append(tweens.LocalMoveY(o.GetTransform(), 3.0f, 0.4f).SetEase(Ease::OutQuint));
      }
      s.AppendCallback([this] { ++ticks; }).SetLoops(-1);
    }
    // Warm up: every routine has resumed, every sequence has looped.
    engine.RunSteps(240);
  }
};

void BM_EngineStep(benchmark::State& state, bool idlePool) {
  const std::uint64_t atSetUp = kolva::testing::AllocationCounter::News();
  BusyLevel level(idlePool);
  const std::uint64_t before = kolva::testing::AllocationCounter::News();
  for (auto _ : state) {
    level.engine.Step();
  }
  const std::uint64_t allocations = kolva::testing::AllocationCounter::News() - before;
  state.counters["allocs_per_step"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  // Shows the counter works: building the level allocates plenty.
  state.counters["setup_allocs"] = benchmark::Counter(static_cast<double>(before - atSetUp));
  // 150 lone tweens and 10 sequences of 5.
  state.counters["top_level_tweens"] =
      benchmark::Counter(static_cast<double>(level.engine.GetSystem<TweenManager>().GetActiveCount()));
  state.counters["objects"] = benchmark::Counter(static_cast<double>(level.engine.GetScene().GetObjectCount()));
  benchmark::DoNotOptimize(level.ticks);
}
void BM_EngineStep(benchmark::State& state) {
  BM_EngineStep(state, false);
}
void BM_EngineStepWithAnIdlePool(benchmark::State& state) {
  BM_EngineStep(state, true);
}
BENCHMARK(BM_EngineStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_EngineStepWithAnIdlePool)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace kolva

BENCHMARK_MAIN();
