#include "player/RunEffects.hpp"

#include <gtest/gtest.h>

#include "PlayerTest.hpp"
#include "core/Game.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/scene/GameObject.hpp"
#include "player/Player.hpp"
#include "ui/UI.hpp"
#include "world/World.hpp"

namespace kolva::testing {
namespace {

using Kind = RunEffects::Kind;

class RunEffectsTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    // The game's camera (the program makes one with the window).
    GameObject& eye = GetScene().CreateObject("Camera");
    eye.AddComponent<Camera>();
  }

  RunEffects& Effects() { return *Steed().GetGameObject().GetComponent<RunEffects>(); }
  int Live(Kind kind) { return Effects().LiveCount(kind); }
};

// Running on a moving ground kicks up dust; a landing kicks up more; an
// apple leaves its sparkle; the boost draws speed lines; a death its burst
// and a shake of the camera that ends where the camera was. None of it
// draws from the game's random source.
TEST_F(RunEffectsTest, EachMomentOfTheRunShowsItsEffect) {
  CurrentWorld().IsMoving = true;
  const std::uint64_t random = GetEngine().GetRandom().GetState();
  RunSteps(30);
  EXPECT_GT(Live(Kind::Dust), 0) << "running dust";
  EXPECT_EQ(GetEngine().GetRandom().GetState(), random) << "the game's numbers are untouched";

  Tap();
  ASSERT_TRUE(RunUntilFalling());
  RunSteps(30);  // the running dust settles while in the air
  ASSERT_TRUE(RunUntilLanded());
  RunSteps(1);
  EXPECT_GE(Live(Kind::Dust), 4) << "a landing's puff";

  Place("Apple", Steed().GetTransform().GetPosition() + Vec2{0.0f, 0.6f});
  RunSteps(2);
  EXPECT_EQ(Live(Kind::Sparkle), 1);

  Place("Carrot", Steed().GetTransform().GetPosition() + Vec2{0.0f, 0.6f});
  RunSteps(10);
  EXPECT_GT(Live(Kind::SpeedLine), 0) << "the boost shows";

  Camera* camera = GetEngine().GetSystem<RenderSystem>().GetMainCamera();
  ASSERT_NE(camera, nullptr);
  const Vec2 rest = camera->GetTransform().GetPosition();
  Place("Fence", Steed().GetTransform().GetPosition());
  RunSteps(3);
  ASSERT_TRUE(Steed().IsDead());
  EXPECT_EQ(Live(Kind::Hit), 1);
  EXPECT_TRUE(Effects().IsShaking());
  EXPECT_NE(camera->GetTransform().GetPosition(), rest);
  RunSteps(static_cast<int>(RunEffects::SHAKE_TIME * 60.0f) + 2);
  EXPECT_FALSE(Effects().IsShaking());
  EXPECT_EQ(camera->GetTransform().GetPosition(), rest) << "back where it was";
}

// With Reduced motion nothing is shown, whatever happens, and a shake under
// way stops at once with the camera back in its place.
TEST_F(RunEffectsTest, ReducedMotionShowsNoEffectAtAll) {
  CurrentWorld().IsMoving = true;
  RunSteps(30);
  ASSERT_GT(Live(Kind::Dust), 0);
  Game::UI().SetReducedMotion(true);
  RunSteps(1);
  for (Kind kind : {Kind::Dust, Kind::Sparkle, Kind::Hit, Kind::SpeedLine}) {
    EXPECT_EQ(Live(kind), 0);
  }
  Place("Apple", Steed().GetTransform().GetPosition() + Vec2{0.0f, 0.6f});
  Place("Carrot", Steed().GetTransform().GetPosition() + Vec2{0.3f, 0.6f});
  Tap();
  ASSERT_TRUE(RunUntilLanded());
  Place("Fence", Steed().GetTransform().GetPosition());
  RunSteps(5);
  ASSERT_TRUE(Steed().IsDead());
  for (Kind kind : {Kind::Dust, Kind::Sparkle, Kind::Hit, Kind::SpeedLine}) {
    EXPECT_EQ(Live(kind), 0);
  }
  EXPECT_FALSE(Effects().IsShaking());
}

}  // namespace
}  // namespace kolva::testing
