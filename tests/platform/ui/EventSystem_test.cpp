/*
 * Drives a small canvas with queued pointer, key and gamepad input and checks which button is
 * pressed, selected or clicked. Input only takes effect when a step runs, so the helpers queue
 * events and then advance the engine. Buttons look up their named handlers in their first step,
 * which is why most tests run one before the first tap. Handlers append to `clicks`, the shared
 * record of what was really called. The second half adds a grid of buttons for moving the
 * selection, navigation scopes and the submit, cancel and menu signals.
 */
#include "platform/ui/EventSystem.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/LogCapture.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ButtonHandlers.hpp"
#include "platform/ui/Image.hpp"

namespace kolva::testing {
namespace {

/// A panel of two buttons bound by name to handlers of the panel, over a
/// backdrop image that catches presses but is no button.
class EventSystemTest : public UiFixture {
 protected:
  EventSystemTest() {
    // Builds the panel at the canvas's bottom-left corner. Pause covers x 10 to 110 and Resume x
    // 200 to 300, both y 10 to 60, so the taps at (50, 30) and (250, 30) hit one each.
    GameObject& root = MakeCanvas();
    panel = &MakeRect(root, "Panel", {0, 0}, {0, 0}, {600, 400});
    panel->AddComponent<Image>();  // backdrop
    auto& handlers = panel->AddComponent<ButtonHandlers>();
    handlers.Add("OnPauseClicked", [this] { clicks.push_back("pause"); });
    handlers.Add("OnResumeClicked", [this] { clicks.push_back("resume"); });
    pause = &MakeButton("Pause", {10, 10}, "OnPauseClicked");
    resume = &MakeButton("Resume", {200, 10}, "OnResumeClicked");
  }

  // Gives the object an image, which catches the press, and a button, which acts on it. The
  // handler name is only stored here and is resolved when the button starts.
  Button& MakeButton(const std::string& name, Vec2 position, const std::string& handler) {
    GameObject& o = MakeRect(*panel, name, {0, 0}, position, {100, 50});
    o.AddComponent<Image>();
    auto& button = o.AddComponent<Button>();
    button.SetHandlerName(handler);
    return button;
  }

  /// Screen pixel (origin top-left) of a canvas point (origin bottom-left).
  static Vec2 Px(float x, float y) { return {x, 720.0f - y}; }

  // Moves the pointer before pressing, so that hover and press refer to the same point within one
  // step.
  void Press(Vec2 at) {
    GetEngine().GetInput().QueuePointerMove(at);
    GetEngine().GetInput().QueuePointerDown(at);
    RunSteps(1);
  }
  void Release(Vec2 at) {
    GetEngine().GetInput().QueuePointerUp(at);
    RunSteps(1);
  }
  void Tap(Vec2 at) {
    Press(at);
    Release(at);
  }
  EventSystem& Events() { return Ui().GetEventSystem(); }

  GameObject* panel = nullptr;
  Button* pause = nullptr;
  Button* resume = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(EventSystemTest, TapOnButtonCallsItsNamedHandlerAndSelectsIt) {
  RunSteps(1);
  Press(Px(50, 30));
  EXPECT_TRUE(clicks.empty());  // a click needs the release
  // Pressing already selects the button; the release only decides about the click and clears the
  // pressed state.
  EXPECT_EQ(Events().GetPressed(), pause);
  EXPECT_EQ(Events().GetSelected(), pause);
  EXPECT_TRUE(Events().WasPressOverUi());
  Release(Px(50, 30));
  EXPECT_EQ(clicks, std::vector<std::string>{"pause"});
  EXPECT_EQ(Events().GetPressed(), nullptr);

  Tap(Px(250, 30));
  EXPECT_EQ(clicks, (std::vector<std::string>{"pause", "resume"}));
  EXPECT_EQ(Events().GetSelected(), resume);
}

TEST_F(EventSystemTest, PressElsewhereClearsTheSelection) {
  RunSteps(1);
  Tap(Px(50, 30));
  ASSERT_EQ(Events().GetSelected(), pause);
  // The backdrop belongs to the UI but has no button, so the press drops the selection without
  // calling a handler.
  Tap(Px(400, 300));  // the backdrop: UI, but no button
  EXPECT_EQ(Events().GetSelected(), nullptr);
  EXPECT_EQ(clicks.size(), 1u);

  Tap(Px(50, 30));
  Tap(Px(1000, 600));  // off every canvas: the world
  EXPECT_EQ(Events().GetSelected(), nullptr);
  // The flag follows the latest press: it was true for the tap on Pause and turns false for one
  // beyond the canvas elements.
  EXPECT_FALSE(Events().WasPressOverUi());
}

TEST_F(EventSystemTest, ReleaseOutsideThePressedButtonDoesNotClick) {
  RunSteps(1);
  Press(Px(50, 30));
  // The release falls on Resume, yet neither button clicks: press and release must meet on the
  // same one. The selection made by the press stays.
  Release(Px(250, 30));
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(Events().GetSelected(), pause);
}

TEST_F(EventSystemTest, ElementDrawnAboveAButtonCatchesThePress) {
  RunSteps(1);
  // Added to the panel after the buttons, so it is drawn above them. Its clear colour makes it
  // invisible but does not stop it from catching presses.
  GameObject& fade = MakeRect(*panel, "Fade", {0, 0}, {0, 0}, {600, 400});
  fade.AddComponent<Image>().SetColor(Color::Clear());
  Tap(Px(50, 30));
  EXPECT_TRUE(clicks.empty());
  fade.SetActive(false);  // a hidden fade lets presses through
  Tap(Px(50, 30));
  EXPECT_EQ(clicks.size(), 1u);
  fade.SetActive(true);
  // The fade is shown again, but its image no longer takes part in hit tests, so the button below
  // gets its second click.
  fade.GetComponent<Image>()->SetRaycastTarget(false);
  Tap(Px(50, 30));
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(EventSystemTest, EnterClicksTheSelectedButtonAndSpaceDoesNot) {
  RunSteps(1);
  GetEngine().GetInput().QueueKeyDown(Key::Enter);
  RunSteps(1);
  EXPECT_TRUE(clicks.empty());  // nothing selected
  Events().SetSelected(resume);
  // Enter is let go first, so that the later key down counts as a new press. Space is pressed with
  // Resume selected and must do nothing.
  GetEngine().GetInput().QueueKeyUp(Key::Enter);
  GetEngine().GetInput().QueueKeyDown(Key::Space);
  RunSteps(1);
  EXPECT_TRUE(clicks.empty());
  GetEngine().GetInput().QueueKeyDown(Key::Enter);
  RunSteps(1);
  EXPECT_EQ(clicks, std::vector<std::string>{"resume"});
}

TEST_F(EventSystemTest, DisabledOrHiddenButtonsIgnorePresses) {
  RunSteps(1);
  pause->SetInteractable(false);
  Tap(Px(50, 30));
  EXPECT_TRUE(clicks.empty());
  // A disabled button is not even selected by the press.
  EXPECT_EQ(Events().GetSelected(), nullptr);
  resume->GetGameObject().SetActive(false);
  Tap(Px(250, 30));
  EXPECT_TRUE(clicks.empty());
  // Click refuses on a hidden button as well, so calling it directly does not get round the check
  // made for presses.
  EXPECT_FALSE(resume->Click());
}

TEST_F(EventSystemTest, ButtonLooksFollowHoverAndPress) {
  RunSteps(1);
  Image& look = *pause->GetGameObject().GetComponent<Image>();
  // The button shows its state as a tint on the image beside it, and the tint is refreshed when a
  // step runs.
  EXPECT_EQ(look.GetStateTint(), pause->GetTints().normal);
  GetEngine().GetInput().QueuePointerMove(Px(50, 30));
  RunSteps(1);
  EXPECT_EQ(look.GetStateTint(), pause->GetTints().highlighted);
  Press(Px(50, 30));
  EXPECT_EQ(look.GetStateTint(), pause->GetTints().pressed);
  // The pointer is still down on the button here, so this shows that disabled takes precedence
  // over pressed.
  pause->SetInteractable(false);
  RunSteps(1);
  EXPECT_EQ(look.GetStateTint(), pause->GetTints().disabled);
}

TEST_F(EventSystemTest, HandlerThatDestroysItsPanelRunsOnceAndSelectionReadsNone) {
  // Adding a handler under a name already in use replaces the constructor's one, as "pause" is
  // missing from the result. The new one destroys the object that holds both the clicked button
  // and the handlers during the click.
  panel->GetComponent<ButtonHandlers>()->Add("OnPauseClicked", [this] {
    clicks.push_back("gone");
    GetScene().Destroy(*panel);
  });
  RunSteps(1);
  Tap(Px(50, 30));
  EXPECT_EQ(clicks, std::vector<std::string>{"gone"});
  // The destruction is carried out by the end of a step, after which the selection must read as
  // none instead of pointing at a freed button.
  RunSteps(1);
  EXPECT_EQ(Events().GetSelected(), nullptr);
}

TEST_F(EventSystemTest, NestedPanelsBindToTheNearestHandlerOfThatName) {
  GameObject& overlay = MakeRect(*panel, "Overlay", {0, 0}, {0, 100}, {600, 300});
  // This name also exists on the outer panel. The search starts near the button and goes up, so
  // the overlay's handler hides the panel's.
  overlay.AddComponent<ButtonHandlers>().Add("OnResumeClicked", [this] { clicks.push_back("inner resume"); });
  GameObject& inner = MakeRect(overlay, "InnerButton", {0, 0}, {0, 0}, {100, 100});
  auto& innerButton = inner.AddComponent<Button>();
  innerButton.SetHandlerName("OnResumeClicked");
  auto& outerButton = inner.AddComponent<Button>();  // a second button on the same object
  // The overlay has no handler of this name, so the search goes on to the panel. Each of the two
  // buttons binds by its own name.
  outerButton.SetHandlerName("OnPauseClicked");
  RunSteps(1);
  innerButton.Click();
  outerButton.Click();
  EXPECT_EQ(clicks, (std::vector<std::string>{"inner resume", "pause"}));
}

TEST_F(EventSystemTest, UnknownHandlerNameIsReportedOnceAtBindTime) {
  // Created before the step in which binding happens, since the error is logged there and not when
  // the name is set.
  LogCapture log;
  Button& broken = MakeButton("Broken", {400, 10}, "OnMissingClicked");
  int listened = 0;
  broken.AddClickListener([&] { ++listened; });
  RunSteps(1);  // Start binds
  const std::vector<std::string> errors = log.At(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Canvas/Panel/Broken"), std::string::npos);
  EXPECT_NE(errors[0].find("OnMissingClicked"), std::string::npos);
  Tap(Px(450, 30));
  EXPECT_EQ(listened, 1);  // listeners still run
  EXPECT_TRUE(clicks.empty());
  // The tap on the unbound button does not report the problem a second time.
  EXPECT_EQ(log.At(LogLevel::Error).size(), 1u);
}

/// The panel's two buttons with two more above them, a 2 x 2 grid:
///   upLeft  upRight
///   pause   resume
class NavigationTest : public EventSystemTest {
 protected:
  NavigationTest() {
    // Placed straight above Pause and Resume, 140 units higher, so each direction has one clear
    // neighbour.
    upLeft = &MakeButton("UpLeft", {10, 150}, "OnPauseClicked");
    upRight = &MakeButton("UpRight", {200, 150}, "OnResumeClicked");
    // This step binds the handlers and makes the buttons ready, so the tests below can begin
    // without one.
    RunSteps(1);
  }
  Button* upLeft = nullptr;
  Button* upRight = nullptr;
};

TEST_F(NavigationTest, ArrowsAndTheDpadMoveToTheNearestButtonThatWayAndStopAtTheEdge) {
  struct Case {
    Button* from;
    kolva::Key key;
    GamepadButton pad;
    Button* to;
  };
  // The last two cases point off the grid: the selection stays where it is and does not wrap
  // round.
  const Case cases[] = {
      {pause, Key::Right, GamepadButton::DpadRight, resume}, {resume, Key::Left, GamepadButton::DpadLeft, pause},
      {pause, Key::Up, GamepadButton::DpadUp, upLeft},       {upRight, Key::Down, GamepadButton::DpadDown, resume},
      {pause, Key::Left, GamepadButton::DpadLeft, pause},    {upLeft, Key::Up, GamepadButton::DpadUp, upLeft},
  };
  for (const Case& c : cases) {
    Events().SetSelected(c.from);
    TapKey(c.key);
    EXPECT_EQ(Events().GetSelected(), c.to) << c.from->GetGameObject().GetName() << " key";
    // The key has moved the selection, so it is put back before the gamepad button is tried from
    // the same place.
    Events().SetSelected(c.from);
    TapPad(c.pad);
    EXPECT_EQ(Events().GetSelected(), c.to) << c.from->GetGameObject().GetName() << " pad";
  }
}

TEST_F(NavigationTest, WithNothingSelectedAMoveSelectsTheFirstButtonAndOnlyVisibleOnesAreReached) {
  // Without a selection the direction does not matter: the move only picks a starting point. Pause
  // comes first because the base fixture made it first.
  TapKey(Key::Down);
  EXPECT_EQ(Events().GetSelected(), pause) << "the first in tree order";
  // Closes the ways out of Pause: Resume on its right is hidden, and the two buttons above are
  // disabled or left out of navigation.
  resume->GetGameObject().SetActive(false);
  upLeft->SetInteractable(false);
  upRight->SetNavigable(false);
  TapKey(Key::Right);
  TapKey(Key::Up);
  EXPECT_EQ(Events().GetSelected(), pause) << "hidden, disabled and pointer-only buttons are passed over";
  pause->GetGameObject().SetActive(false);
  TapKey(Key::Up);
  EXPECT_EQ(Events().GetSelected(), pause) << "nothing left to select: the selection stays";
}

TEST_F(NavigationTest, ASelectedButtonMayTakeAMoveItself) {
  std::vector<MoveDirection> taken;
  // The handler is asked before the normal navigation. Returning true uses up the move, as for
  // Right; false passes it on, so Up still goes to the button above.
  pause->SetMoveHandler([&](MoveDirection d) {
    taken.push_back(d);
    return d == MoveDirection::Left || d == MoveDirection::Right;
  });
  Events().SetSelected(pause);
  TapKey(Key::Right);
  EXPECT_EQ(Events().GetSelected(), pause);
  TapKey(Key::Up);
  EXPECT_EQ(Events().GetSelected(), upLeft);
  // Both moves were offered to the handler, including the one it declined.
  EXPECT_EQ(taken, (std::vector<MoveDirection>{MoveDirection::Right, MoveDirection::Up}));
}

TEST_F(NavigationTest, TheLastShownScopeKeepsTheKeysToItself) {
  GameObject& overlay = MakeRect(*panel, "Overlay", {0, 0}, {400, 0}, {200, 400});
  Button& inner = MakeButton("Inner", {420, 150}, "OnPauseClicked");
  // The button is made under the panel and then moved, so that it lies inside the overlay's scope.
  inner.GetGameObject().SetParent(&overlay);
  RunSteps(1);
  // The scope pushed last gets the keys, so the overlay must come after the panel.
  Events().PushNavigationScope(*panel);
  Events().PushNavigationScope(overlay);
  EXPECT_EQ(Events().GetNavigationScope(), &overlay);
  Events().SetSelected(upRight);  // outside the scope
  TapKey(Key::Left);
  EXPECT_EQ(Events().GetSelected(), &inner) << "a selection outside the scope goes to its first button";
  TapKey(Key::Left);
  EXPECT_EQ(Events().GetSelected(), &inner) << "keys stay inside the scope";
  // Hiding is enough to pass the keys to the next visible scope; the overlay has not been removed
  // yet.
  overlay.SetActive(false);
  EXPECT_EQ(Events().GetNavigationScope(), panel) << "a hidden scope gives the keys back";
  EXPECT_EQ(Events().SelectFirst(), pause) << "the first of the panel, in tree order";
  // The overlay is shown again first, so the panel gets the keys below because of the removal and
  // not because the overlay is hidden.
  overlay.SetActive(true);
  Events().RemoveNavigationScope(overlay);
  EXPECT_EQ(Events().GetNavigationScope(), panel);
}

TEST_F(NavigationTest, EnterOrSouthClicksTheSelectionAndTheOtherButtonsAreOnlyNoted) {
  TapPad(GamepadButton::South);
  EXPECT_FALSE(Events().WasSubmitUsed()) << "nothing selected: the press is the game's";
  EXPECT_TRUE(clicks.empty());
  Events().SetSelected(resume);
  TapPad(GamepadButton::South);
  // Set only when the press really went to a button, which lets the game tell its own presses from
  // those the UI took.
  EXPECT_TRUE(Events().WasSubmitUsed());
  EXPECT_EQ(clicks, std::vector<std::string>{"resume"});
  RunSteps(1);
  EXPECT_FALSE(Events().WasSubmitUsed()) << "one step only";
  // `key` chooses whether `k` or `p` is sent, and the unused one holds a filler. Escape and East
  // should report cancel, Start should report menu.
  struct Case {
    bool key;
    kolva::Key k;
    GamepadButton p;
    bool cancel;
    bool menu;
  };
  const Case cases[] = {{true, Key::Escape, GamepadButton::Count, true, false},
                        {false, Key::Unknown, GamepadButton::East, true, false},
                        {false, Key::Unknown, GamepadButton::Start, false, true}};
  for (const Case& c : cases) {
    if (c.key) {
      GetEngine().GetInput().QueueKeyDown(c.k);
    } else {
      GetEngine().GetInput().QueueGamepadButtonDown(c.p);
    }
    RunSteps(1);
    EXPECT_EQ(Events().WasCancelPressed(), c.cancel);
    EXPECT_EQ(Events().WasMenuPressed(), c.menu);
    GetEngine().GetInput().QueueKeyUp(c.k);
    RunSteps(1);
    // Cancel lasts for one step, like the submit flag above.
    EXPECT_FALSE(Events().WasCancelPressed());
  }
  // Resume is still selected throughout the loop, so another click would have been recorded if
  // these buttons submitted.
  EXPECT_EQ(clicks.size(), 1u) << "they click nothing themselves";
}

TEST_F(NavigationTest, TheSelectedLookShowsExactlyWhileTheButtonIsSelected) {
  // The glow is a child of the button it marks and starts hidden; from then on the selection
  // switches it.
  GameObject& glow = MakeRect(pause->GetGameObject(), "Glow", {0, 0}, {0, 0}, {100, 50});
  glow.SetActive(false);
  pause->SetSelectedLook(&glow);
  Events().SetSelected(pause);
  RunSteps(1);
  EXPECT_TRUE(glow.IsActiveSelf());
  TapKey(Key::Right);
  EXPECT_FALSE(glow.IsActiveSelf());
  Events().SetSelected(pause);
  RunSteps(1);
  pause->GetGameObject().SetActive(false);
  // IsActiveSelf reads the glow's own flag, not that of its parent. It must therefore be switched
  // off itself, and at once, as no step runs in between.
  EXPECT_FALSE(glow.IsActiveSelf()) << "hidden with its button";
}

}  // namespace
}  // namespace kolva::testing
