#include "player/InputManager.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PlayerTest.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ButtonHandlers.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiSystem.hpp"
#include "player/Player.hpp"

namespace kolva::testing {
namespace {

/// The steed with a button of its own on screen, bottom left (100 × 100
/// pixels), as the HUD's pause button would be.
class InputManagerTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    GameObject& canvas = GetScene().CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>().SetScaleMode(CanvasScaleMode::ConstantPixelSize);
    canvas.AddComponent<ButtonHandlers>().Add("OnPauseClicked", [this] { ++clicks; });
    GameObject& o = GetScene().CreateObject("Pause", &canvas);
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect.SetPivot({0.0f, 0.0f});
    rect.SetSizeDelta({100.0f, 100.0f});
    o.AddComponent<Image>();
    button = &o.AddComponent<Button>();
    button->SetHandlerName("OnPauseClicked");
    RunSteps(1);
  }

  Input& In() { return GetEngine().GetInput(); }
  EventSystem& Events() { return GetEngine().GetSystem<UiSystem>().GetEventSystem(); }

  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(InputManagerTest, EachKindOfPressJumpsInTheStepAfterIt) {
  struct Case {
    const char* name;
    std::function<void(Input&)> press;
    std::function<void(Input&)> release;
  };
  const Case cases[] = {
      {"pointer",
       [](Input& in) {
         in.QueuePointerDown({900.0f, 300.0f});
       },
       [](Input& in) {
         in.QueuePointerUp({900.0f, 300.0f});
       }},
      {"Space", [](Input& in) { in.QueueKeyDown(Key::Space); }, [](Input& in) { in.QueueKeyUp(Key::Space); }},
      {"pad south", [](Input& in) { in.QueueGamepadButtonDown(GamepadButton::South); },
       [](Input& in) { in.QueueGamepadButtonUp(GamepadButton::South); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Steed().Init();
    RunSteps(2);
    ASSERT_TRUE(Steed().IsGrounded());
    c.press(In());
    RunSteps(1);  // the press's step: the request is queued in its late step
    const std::uint64_t pressStep = GetEngine().GetStepCount();
    EXPECT_TRUE(Steed().HasJumpRequest());
    EXPECT_EQ(Steed().GetJumpCount(), 0);
    c.release(In());
    RunSteps(1);
    EXPECT_EQ(GetEngine().GetStepCount(), pressStep + 1);
    EXPECT_EQ(Steed().GetJumpCount(), 1);
    EXPECT_GT(Steed().m_Rigidbody->GetVelocity().y, 0.0f);
    ASSERT_TRUE(RunUntilLanded());
  }
}

TEST_F(InputManagerTest, PressHeldOverManyStepsIsOneJump) {
  In().QueueKeyDown(Key::Space);
  In().QueuePointerDown({900.0f, 300.0f});
  In().QueueGamepadButtonDown(GamepadButton::South);
  RunSteps(1);
  for (int i = 0; i < 120; ++i) {
    In().QueueKeyDown(Key::Space);  // the system's key repeat
    RunSteps(1);
    ASSERT_LE(Steed().GetJumpCount(), 1) << "step " << i;
  }
  EXPECT_TRUE(Steed().IsGrounded());  // landed once, and stays
  EXPECT_FALSE(Steed().HasJumpRequest());
  In().QueueKeyUp(Key::Space);
  In().QueuePointerUp({900.0f, 300.0f});
  RunSteps(2);
  EXPECT_TRUE(Steed().IsGrounded());
}

TEST_F(InputManagerTest, PressOnAButtonIsNoJumpAndAJumpWorksNoButton) {
  // A tap on the button presses and selects it: a click, no jump.
  In().QueuePointerDown({50.0f, 670.0f});
  RunSteps(1);
  In().QueuePointerUp({50.0f, 670.0f});
  RunSteps(2);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(Steed().IsGrounded());

  // The button is selected: the pad's south button clicks it and does not jump.
  ASSERT_EQ(Events().GetSelected(), button);
  In().QueueGamepadButtonDown(GamepadButton::South);
  RunSteps(2);
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(Steed().IsGrounded());

  // Space is the jump key, never the button's, selected or not.
  In().QueueKeyDown(Key::Space);
  RunSteps(2);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(Steed().GetJumpCount(), 1);
  In().QueueKeyUp(Key::Space);
  ASSERT_TRUE(RunUntilLanded());

  // A press on the world clears the selection and jumps.
  In().QueuePointerDown({900.0f, 300.0f});
  RunSteps(2);
  EXPECT_EQ(Events().GetSelected(), nullptr);
  EXPECT_EQ(Steed().GetJumpCount(), 1);
  EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace kolva::testing
