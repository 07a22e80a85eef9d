// A seeded run with recorded input ends in the same state every time: a
// small level of wandering objects (routines drawing from the engine's
// Random, tweens started from them, a reaction to scripted key presses) and
// a few falling bodies, run twice per seed and hashed at the end.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend/headless/ScriptedInput.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/tween/TweenManager.hpp"

namespace kolva::testing {
namespace {

constexpr int STEPS = 600;
constexpr int WANDERERS = 40;
constexpr int BODIES = 4;

/// Hops somewhere random every so often (a tween there), and kicks sideways
/// when Space is pressed.
class Wanderer final : public Component {
 public:
  KOLVA_COMPONENT(Wanderer, Component)

  void Start() override { StartRoutine(Wander(GetEngine().GetRandom().Range(0.05f, 0.5f))); }

  void Update() override {
    if (GetEngine().GetInput().WasKeyPressed(Key::Space)) {
      GetTransform().Translate({GetEngine().GetRandom().Range(-1.0f, 1.0f), 0.0f});
    }
  }

 private:
  Routine Wander(float firstWait) {
    co_await WaitForSeconds{firstWait};
    for (;;) {
      Random& random = GetEngine().GetRandom();
      const Vec2 target{random.Range(-10.0f, 10.0f), random.Range(-5.0f, 5.0f)};
      const float duration = random.Range(0.1f, 0.6f);
      GetEngine().GetSystem<TweenManager>().LocalMove(GetTransform(), target, duration).SetEase(Ease::OutQuint);
      if (random.Range(0, 4) == 0) {
        co_await WaitForNextStep{};
        GetTransform().SetLocalRotation(random.Range(0.0f, 360.0f));
      }
      co_await WaitForSeconds{duration + random.Range(0.0f, 0.3f)};
    }
  }
};

void Mix(std::uint64_t& hash, std::uint64_t value) {
  // FNV-1a over the value's bytes.
  for (int i = 0; i < 8; ++i) {
    hash ^= (value >> (8 * i)) & 0xFFU;
    hash *= 1099511628211ULL;
  }
}

void MixFloat(std::uint64_t& hash, float value) {
  Mix(hash, std::bit_cast<std::uint32_t>(value));
}

void MixTree(std::uint64_t& hash, const GameObject& object) {
  const Transform& t = object.GetTransform();
  MixFloat(hash, t.GetLocalPosition().x);
  MixFloat(hash, t.GetLocalPosition().y);
  MixFloat(hash, t.GetLocalRotation());
  MixFloat(hash, t.GetLocalScale().x);
  MixFloat(hash, t.GetLocalScale().y);
  for (const GameObject* child : object.GetChildren()) {
    MixTree(hash, *child);
  }
}

/// Builds the level in a fresh engine, runs it and returns the final hash.
std::uint64_t RunLevel(std::uint64_t seed) {
  Engine engine(seed);
  auto& input = engine.AddSystem(std::make_unique<ScriptedInput>(), StepPhase::Input);
  engine.AddSystem(std::make_unique<PhysicsWorld>(), StepPhase::Physics);
  engine.AddSystem(std::make_unique<TweenManager>(), StepPhase::Animation);
  for (const std::uint64_t step : {30U, 31U, 200U, 333U, 480U, 599U}) {
    input.AddKeyPress(step, Key::Space);
  }

  Scene& scene = engine.GetScene();
  GameObject& level = scene.CreateObject("Level");
  for (int i = 0; i < WANDERERS; ++i) {
    GameObject& o = scene.CreateObject("Wanderer " + std::to_string(i), &level);
    o.GetTransform().SetLocalPosition(
        {static_cast<float>(i % 8), static_cast<float>(i / 8)});  // NOLINT(bugprone-integer-division): rows of eight
    o.AddComponent<Wanderer>();
  }
  GameObject& ground = scene.CreateObject("Ground");
  ground.GetTransform().SetLocalPosition({0.0f, -6.0f});
  ground.AddComponent<BoxCollider2D>().SetSize({40.0f, 1.0f});
  ground.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Static);
  for (int i = 0; i < BODIES; ++i) {
    GameObject& box = scene.CreateObject("Box " + std::to_string(i));
    box.GetTransform().SetLocalPosition({static_cast<float>(i) * 0.7f - 1.0f, 2.0f + static_cast<float>(i) * 1.5f});
    box.GetTransform().SetLocalRotation(static_cast<float>(i) * 17.0f);
    box.AddComponent<BoxCollider2D>().SetSize({1.0f, 1.0f});
    box.AddComponent<Rigidbody2D>().SetVelocity({engine.GetRandom().Range(-2.0f, 2.0f), 0.0f});
  }

  engine.RunSteps(STEPS);

  std::uint64_t hash = 14695981039346656037ULL;
  for (const GameObject* root : scene.GetRootObjects()) {
    MixTree(hash, *root);
  }
  Mix(hash, engine.GetRandom().GetState());
  return hash;
}

TEST(DeterminismTest, TheSameSeedAndInputEndInTheSameStateAndAnotherSeedDoesNot) {
  const std::uint64_t first = RunLevel(20261222);
  EXPECT_EQ(RunLevel(20261222), first);
  EXPECT_NE(RunLevel(7), first);
}

}  // namespace
}  // namespace kolva::testing
