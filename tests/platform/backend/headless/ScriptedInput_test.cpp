/*
 * Checks that booked key presses, pointer presses and focus changes reach the engine's Input on
 * the steps they were booked for, and how Input tells a press from a held key. In the first two
 * tests a ScriptedInput runs in the Input phase and a component reads GetInput() in LateUpdate, so
 * delivery and observation fall in the same step. The other two drive a bare Input by hand: what
 * is queued shows only after the next BeginStep, which also ends the presses of the step before.
 */
#include "platform/backend/headless/ScriptedInput.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/scene/GameObject.hpp"
#include "support/EngineFixture.hpp"

namespace kolva::testing {
namespace {

/// Notes at which steps the pointer and Space went down.
class PressWatcher final : public Component {
 public:
  KOLVA_COMPONENT(PressWatcher, Component)
  std::vector<std::uint64_t> pointer;
  std::vector<std::uint64_t> space;
  // Holds the values in order of arrival, not the steps.
  std::vector<bool> focus;
  void LateUpdate() override {
    const Input& input = GetEngine().GetInput();
    if (input.WasPointerPressed()) {
      pointer.push_back(GetEngine().GetStepCount());
    }
    if (input.WasKeyPressed(Key::Space)) {
      space.push_back(GetEngine().GetStepCount());
    }
  }
  void OnApplicationFocus(bool hasFocus) override { focus.push_back(hasFocus); }
};

class ScriptedInputTest : public EngineFixture {};

TEST_F(ScriptedInputTest, PressesArriveOnTheirStepsOnly) {
  auto& script = GetEngine().AddSystem(std::make_unique<ScriptedInput>(), StepPhase::Input);
  script.AddKeyPress(5, Key::Space);
  script.AddPointerPress(3);
  script.AddPointerPress(4);
  script.AddFocus(6, false);
  script.AddFocus(7, true);
  auto& watcher = GetScene().CreateObject("w").AddComponent<PressWatcher>();
  RunSteps(10);
  EXPECT_EQ(watcher.pointer, (std::vector<std::uint64_t>{3, 4}));
  EXPECT_EQ(watcher.space, (std::vector<std::uint64_t>{5}));
  EXPECT_EQ(watcher.focus, (std::vector<bool>{false, true}));
  // One booking covers the release too: nothing here books a key-up, yet by step 10 the key is up
  // again.
  EXPECT_FALSE(GetEngine().GetInput().IsKeyDown(Key::Space));
}

TEST_F(ScriptedInputTest, DeliveredPressesAreDroppedSoABotBookingForHoursHoldsOnlyWhatIsToCome) {
  auto& script = GetEngine().AddSystem(std::make_unique<ScriptedInput>(), StepPhase::Input);
  auto& watcher = GetScene().CreateObject("w").AddComponent<PressWatcher>();
  // Booked first but due last, so the later bookings must be delivered ahead of it.
  script.AddKeyPress(100000, Key::Space);  // a press far ahead stays booked
  std::size_t mostHeld = 0;
  // As the bot books: a press a few steps ahead, every other step.
  for (std::uint64_t step = 1; step <= 20000; ++step) {
    if (step % 2 == 0) {
      script.AddKeyPress(step + 3, Key::Space);
    }
    RunSteps(1);
    mostHeld = std::max(mostHeld, script.GetHeldCount());
  }
  // Bookings made at steps 2, 4, ... 20000 fall due at 5, 7, ... 20003. Those up to 19999 arrive
  // within the loop: (19999 - 5) / 2 + 1 = 9998. The ones for 20001 and 20003 are still to come.
  EXPECT_EQ(watcher.space.size(), 9998u);
  EXPECT_EQ(watcher.space.front(), 5u);
  EXPECT_EQ(script.GetPendingCount(), 3u);  // two near presses and the far one
  // The bound leaves room for some delivered entries to linger, but not for thousands to pile up.
  EXPECT_LE(mostHeld, 40u) << "the delivered presses are not kept";
}

TEST(InputTest, KeyHeldAcrossStepsIsPressedOnlyOnce) {
  Input input;
  input.QueueKeyDown(Key::Space);
  input.BeginStep();
  EXPECT_TRUE(input.WasKeyPressed(Key::Space));
  input.BeginStep();
  EXPECT_FALSE(input.WasKeyPressed(Key::Space));
  EXPECT_TRUE(input.IsKeyDown(Key::Space));
  input.QueueKeyUp(Key::Space);
  input.QueueFocus(true);  // no change: focus was already there
  input.BeginStep();
  EXPECT_FALSE(input.IsKeyDown(Key::Space));
  EXPECT_FALSE(input.DidFocusChange());
  EXPECT_EQ(KeyFromName(KeyName(Key::F11)), Key::F11);
  EXPECT_EQ(KeyFromName("NoSuchKey"), Key::Unknown);
}

TEST(InputTest, KeyRepeatWhileHeldIsNoPressButAPressAfterItsReleaseIs) {
  Input input;
  input.QueueKeyDown(Key::Space);
  input.BeginStep();
  EXPECT_TRUE(input.WasKeyPressed(Key::Space));
  // The system repeats a held key: more key-downs, no key-up.
  input.QueueKeyDown(Key::Space);
  input.QueueKeyDown(Key::Space);
  input.BeginStep();
  EXPECT_FALSE(input.WasKeyPressed(Key::Space));
  EXPECT_TRUE(input.IsKeyDown(Key::Space));
  // Let go and pressed again between two steps: a press.
  input.QueueKeyUp(Key::Space);
  // The key is down at both BeginStep calls, so comparing only those two states would miss this
  // press; the queued key-up has to count.
  input.QueueKeyDown(Key::Space);
  input.BeginStep();
  EXPECT_TRUE(input.WasKeyPressed(Key::Space));
}

}  // namespace
}  // namespace kolva::testing
