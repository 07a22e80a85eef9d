// One physics step of a running level: the steed awake on the ground and 60
// kinematic triggers scrolled by the game through it. Reports the time per
// step and the allocations per step (operator new and malloc, counted only
// inside the timed loop); both must stay at 0 in steady state. The same step
// with 300 more kinematic triggers made and switched off, as a pool keeps
// its objects, costs what it costs without them.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/scene/GameObject.hpp"
#include "testkit/AllocationCounter.hpp"

namespace kolva {
namespace {

constexpr int TRIGGER_COUNT = 60;
constexpr float LEFT_EDGE = -11.0f;
constexpr float RIGHT_EDGE = 11.0f;
constexpr float SCROLL_PER_STEP = 0.1f;
constexpr int WARM_UP_STEPS = 900;  // every trigger wraps around a few times
constexpr int IDLE_COUNT = 300;

/// Hears the steed's contacts, as the runner will.
class ContactCounter final : public Component {
 public:
  KOLVA_COMPONENT(ContactCounter, Component)
  long contacts = 0;
  void OnTriggerEnter(GameObject& /*other*/) override { ++contacts; }
  void OnCollisionEnter(GameObject& /*other*/) override { ++contacts; }
};

struct Level {
  /// With `idlePool`, IDLE_COUNT triggers made between the others and
  /// switched off.
  explicit Level(bool idlePool = false) {
    world = &engine.AddSystem(std::make_unique<PhysicsWorld>(), StepPhase::Physics);
    Scene& scene = engine.GetScene();
    GameObject& ground = scene.CreateObject("Ground");
    ground.SetTag("Ground");
    ground.GetTransform().SetPosition({0.0f, -3.5f});
    ground.AddComponent<BoxCollider2D>().SetSize({40.0f, 1.0f});

    GameObject& steed = scene.CreateObject("Kolva");
    steed.SetTag("Player");
    steed.GetTransform().SetPosition({-5.0f, -2.5f});
    auto& body = steed.AddComponent<Rigidbody2D>();
    body.SetSleepingAllowed(false);
    body.SetFixedRotation(true);
    steed.AddComponent<BoxCollider2D>();
    counter = &steed.AddComponent<ContactCounter>();

    for (int i = 0; i < TRIGGER_COUNT; ++i) {
      GameObject& t = scene.CreateObject("Trigger");
      t.SetTag(i % 2 == 0 ? "Pickups/Points" : "Danger/Obstacle");
      const float x = LEFT_EDGE + (RIGHT_EDGE - LEFT_EDGE) * static_cast<float>(i) / TRIGGER_COUNT;
      t.GetTransform().SetPosition({x, -2.5f + static_cast<float>(i % 3)});
      t.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
      t.AddComponent<CircleCollider2D>().SetTrigger(true);
      triggers.push_back(&t.GetTransform());
      for (int k = 0; idlePool && k < IDLE_COUNT / TRIGGER_COUNT; ++k) {
        GameObject& idle = scene.CreateObject("Idle");
        idle.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
        idle.AddComponent<CircleCollider2D>().SetTrigger(true);
        idle.SetActive(false);
      }
    }
  }

  void Step() {
    for (Transform* t : triggers) {
      t->Translate({-SCROLL_PER_STEP, 0.0f});
      if (t->GetPosition().x < LEFT_EDGE) {
        t->Translate({RIGHT_EDGE - LEFT_EDGE, 0.0f});
      }
    }
    world->Step(engine.GetScene(), Engine::FIXED_STEP);
  }

  Engine engine;
  PhysicsWorld* world = nullptr;
  ContactCounter* counter = nullptr;
  std::vector<Transform*> triggers;
};

void BM_PhysicsStep(benchmark::State& state, bool idlePool) {
  Level level(idlePool);
  for (int i = 0; i < WARM_UP_STEPS; ++i) {
    level.Step();
  }
  const long contactsBefore = level.counter->contacts;
  using kolva::testing::AllocationCounter;
  const std::uint64_t newsBefore = AllocationCounter::News();
  const std::uint64_t mallocsBefore = AllocationCounter::Mallocs();
  for (auto _ : state) {
    level.Step();
  }
  const double steps = static_cast<double>(state.iterations());
  state.counters["news_per_step"] = static_cast<double>(AllocationCounter::News() - newsBefore) / steps;
  state.counters["mallocs_per_step"] = static_cast<double>(AllocationCounter::Mallocs() - mallocsBefore) / steps;
  state.counters["contacts_per_step"] = static_cast<double>(level.counter->contacts - contactsBefore) / steps;
  state.counters["bodies"] = static_cast<double>(level.world->GetBodyCount());
}
void BM_PhysicsStepSteedAnd60Triggers(benchmark::State& state) {
  BM_PhysicsStep(state, false);
}
void BM_PhysicsStepSteedAnd60TriggersWithAnIdlePool(benchmark::State& state) {
  BM_PhysicsStep(state, true);
}
BENCHMARK(BM_PhysicsStepSteedAnd60Triggers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepSteedAnd60TriggersWithAnIdlePool)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kolva

BENCHMARK_MAIN();
