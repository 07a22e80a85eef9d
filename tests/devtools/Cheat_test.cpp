/*
 * Drives the developer panel inside a whole headless game. A test starts the game, runs some steps
 * so that the panel and the overlay wake, presses buttons by handler name, and then reads the
 * effect from the world, the run, the clock, the log or the button captions. The panel belongs to
 * the assembled game, so StartGame has to come before anything that uses Cheat::Instance(). The
 * invincibility and sponge switches are static instead: they pass from one engine to the next
 * until Cheat::ResetSwitches clears them, which the fixture does around each test.
 */
#include "devtools/Cheat.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/WorldPreview.hpp"
#include "core/EGameState.hpp"
#include "core/FiniteStateMachine.hpp"
#include "core/PrefabDatabase.hpp"
#include "devtools/DeveloperGameFixture.hpp"
#include "devtools/FPSDebug.hpp"
#include "flow/CheatHooks.hpp"
#include "flow/GameplayState.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/io/LogCapture.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "services/audio/AudioManager.hpp"
#include "ui/UI.hpp"
#include "world/World.hpp"

namespace kolva::testing {
namespace {

using CheatTest = DeveloperGameFixture;

// Works while the panel is hidden, because the label search includes inactive objects. A missing
// button or label gives "(no label)", so a comparison fails with readable text instead of a null
// access.
std::string Caption(const std::string& handler) {
  Button* button = DeveloperGameFixture::FindButton(handler);
  const Text* label = button != nullptr ? button->GetGameObject().GetComponentInChildren<Text>(true) : nullptr;
  return label != nullptr ? label->GetText() : "(no label)";
}

// Counts the scene's routines that the world owns. The tests below read 4 as spawning and 0 as
// stopped.
std::size_t SpawnRoutines(World& world) {
  return world.GetScene().GetRoutines().CountRunning(&world);
}

// The card is looked up through the running game on each call, so the reference must not be kept
// across a ResetEngine.
Text& CardCaption() {
  Text* caption = Game::UI().GetHoursLaterPanel()->GetComponentInChildren<Text>(true);
  EXPECT_NE(caption, nullptr);
  return *caption;
}

// The searches include inactive objects, so a panel or overlay that was built but hidden would
// fail here too.
TEST_F(CheatTest, OnlyADeveloperRunHasThePanelAndTheOverlay) {
  StartGame(false);
  RunSteps(2);
  EXPECT_EQ(Cheat::Instance(), nullptr);
  GameObject& canvas = Game::UI().GetMainCanvas()->GetGameObject();
  EXPECT_EQ(canvas.GetComponentInChildren<FPSDebug>(true), nullptr);
  EXPECT_EQ(canvas.FindChild("Cheat"), nullptr);
}

// One UseSpongeTime call is enough to move lastText off its reset value of 0, because the first
// joke card never uses caption 0. That makes all three switches differ from their defaults before
// the engine goes.
TEST_F(CheatTest, TheSwitchesOutliveTheGameUntilTheyAreReset) {
  StartGame();
  RunSteps(2);
  Cheat::Invincibility();
  Cheat::Sponge();
  ASSERT_TRUE(Cheat::UseSpongeTime());
  ResetEngine();
  EXPECT_EQ(Cheat::Instance(), nullptr);
  EXPECT_TRUE(Player::invincibility && Cheat::spongeTime && Cheat::lastText != 0) << "they last for the program";
  Cheat::ResetSwitches();
  EXPECT_FALSE(Player::invincibility);
  EXPECT_FALSE(Cheat::spongeTime);
  EXPECT_EQ(Cheat::lastText, 0);
  EXPECT_FALSE(CheatHooks::CallUseSpongeTime());
}

TEST_F(CheatTest, F1AndThePadsBackShowAndHideThePanelAboveTheOverlay) {
  StartGame();
  RunSteps(2);
  ASSERT_NE(Cheat::Instance(), nullptr);
  EXPECT_FALSE(PanelObject().IsActiveSelf());  // hidden when it wakes
  const FPSDebug* overlay = Game::UI().GetMainCanvas()->GetGameObject().GetComponentInChildren<FPSDebug>();
  ASSERT_NE(overlay, nullptr);
  // Searching backwards from position 0 can only match at the very start, so this is a "starts
  // with" test.
  EXPECT_EQ(overlay->GetHeader().rfind("<b>Build:</b> ", 0), 0u) << overlay->GetHeader();
  EXPECT_EQ(overlay->GetHeader().find("(undefined)"), std::string::npos) << "the build wrote buildversion";

  TapKey(Key::F1);
  EXPECT_TRUE(PanelObject().IsActiveInHierarchy());
  // Both inputs flip the same shown state: F1 has opened the panel, so the pad's first Back closes
  // it and the second opens it again.
  TapPad(GamepadButton::Back);
  EXPECT_FALSE(PanelObject().IsActiveInHierarchy());
  TapPad(GamepadButton::Back);
  EXPECT_TRUE(PanelObject().IsActiveInHierarchy());
}

// Walks the two toggles through their combinations. Stopping the scroll also stops the spawning
// and starting it again restores both, while the spawn toggle leaves the scroll alone.
TEST_F(CheatTest, StoppingTheScrollStopsTheSpawningAndBothCaptionsChangeTogether) {
  StartGame();
  RunSteps(2);
  ASSERT_TRUE(ShowWorldPreview(1, 1));
  RunSteps(1);
  World& world = *Game::World();
  // The baseline for the counts below: a moving preview world runs four spawn routines, so a later
  // 0 shows that a press stopped them.
  ASSERT_EQ(SpawnRoutines(world), 4u);
  EXPECT_EQ(Caption("ToggleScroll"), "Stop\nScroll");
  EXPECT_EQ(Caption("ToggleSpawn"), "Stop\nSpawn");

  Press("ToggleScroll");
  EXPECT_FALSE(world.IsMoving);
  EXPECT_EQ(SpawnRoutines(world), 0u);
  EXPECT_EQ(Caption("ToggleScroll"), "Start\nScroll");
  EXPECT_EQ(Caption("ToggleSpawn"), "Start\nSpawn");

  Press("ToggleScroll");
  EXPECT_TRUE(world.IsMoving);
  EXPECT_EQ(SpawnRoutines(world), 4u);
  EXPECT_EQ(Caption("ToggleScroll"), "Stop\nScroll");
  EXPECT_EQ(Caption("ToggleSpawn"), "Stop\nSpawn");

  // The spawning alone: the scrolling goes on.
  Press("ToggleSpawn");
  EXPECT_TRUE(world.IsMoving);
  EXPECT_EQ(SpawnRoutines(world), 0u);
  EXPECT_EQ(Caption("ToggleScroll"), "Stop\nScroll");
  EXPECT_EQ(Caption("ToggleSpawn"), "Start\nSpawn");
  // A stopped scroll whose spawning was stopped already leaves it stopped.
  Press("ToggleScroll");
  // The count alone could not tell "left stopped" from "stopped again"; the caption below shows
  // that the scroll press did not flip the spawn toggle back to running.
  EXPECT_EQ(SpawnRoutines(world), 0u);
  EXPECT_EQ(Caption("ToggleSpawn"), "Start\nSpawn");

  // RefreshAll: the world stands still, the spawning reads as running.
  Press("RefreshAll");
  EXPECT_EQ(Caption("ToggleScroll"), "Start\nScroll");
  EXPECT_EQ(Caption("ToggleSpawn"), "Stop\nSpawn");
}

// Starting from 0.5 tells apart a reset and a restore: the first press freezes the clock at 0, and
// the second sets 1 instead of going back to 0.5.
TEST_F(CheatTest, ResetScreenTwiceReturnsTheTimeScaleToOne) {
  StartGame();
  RunSteps(2);
  GetClock().SetTimeScale(0.5f);
  Press("ResetScreen");
  EXPECT_EQ(GetClock().GetTimeScale(), 0.0f);
  Press("ResetScreen");
  EXPECT_EQ(GetClock().GetTimeScale(), 1.0f);
}

TEST_F(CheatTest, InvincibilityFlipsTheSteedsSwitchAndItsPicture) {
  StartGame();
  RunSteps(2);
  // The steed's picture is the button's child.
  const Image* steed = nullptr;
  // Each child overwrites the result, so the Image of the last child is the one that stays. A
  // child without an Image placed after the picture would make the assertion below fail.
  for (GameObject* child : FindButton("Invincibility")->GetGameObject().GetChildren()) {
    steed = child->GetComponent<Image>();
  }
  ASSERT_NE(steed, nullptr);
  EXPECT_EQ(steed->GetSpriteName(), "ui/cheat/mortal_kolva");
  Press("Invincibility");
  EXPECT_TRUE(Player::invincibility);
  EXPECT_EQ(steed->GetSpriteName(), "ui/cheat/immortal_kolva");
  Press("Invincibility");
  EXPECT_FALSE(Player::invincibility);
  EXPECT_EQ(steed->GetSpriteName(), "ui/cheat/mortal_kolva");
}

TEST_F(CheatTest, KillEndsTheSteedsRun) {
  StartGame();
  RunSteps(2);
  ASSERT_TRUE(ShowWorldPreview(1, 1));
  RunSteps(1);
  // The steed must be alive before the press, or the check after it would pass without Kill doing
  // anything.
  ASSERT_FALSE(Game::Player()->IsDead());
  Press("Kill");
  EXPECT_TRUE(Game::Player()->IsDead());
}

// The same button is pressed in two states. In the splash only its log line is looked for; in the
// game loop it has to send the run through a transition into level 3.
TEST_F(CheatTest, AWorldButtonInTheGameLoopPlaysThatLevelNextAndElsewhereOnlyLogs) {
  StartGame();
  RunSteps(2);
  LogCapture log;
  Press("SetWorld3");  // the splash: nothing but the log line
  EXPECT_TRUE(log.Contains(LogLevel::Info, "SetWorld 3 in SplashScreenState"));
  Cheat::Instance()->SetState(EState::Gameplay);
  // No step runs between SetState and this cast, so the change of state must take effect at once.
  // The cast gives null if another state is current.
  auto* run = dynamic_cast<GameplayState*>(Game::Instance()->States->CurrentState());
  ASSERT_NE(run, nullptr);
  ASSERT_TRUE(
      RunUntil([&] { return run->SubStates()->CurrentStateId() == static_cast<int>(EGameState::GameLoop); }, 600));
  // The press must wait for the game loop, which the run reaches only after some steps. The
  // transition is then expected at once, before another step.
  Press("SetWorld3");
  EXPECT_EQ(run->SubStates()->CurrentStateId(), static_cast<int>(EGameState::GameTransition));
  ASSERT_TRUE(
      RunUntil([&] { return run->SubStates()->CurrentStateId() == static_cast<int>(EGameState::GameLoop); }, 1200));
  EXPECT_EQ(run->Level(), 3);
  // The button picks a level within the loop, so the run is still in loop 1.
  EXPECT_EQ(run->Loop(), 1);
  // The panel's toggles were brought in line by the run's start.
  EXPECT_EQ(Caption("ToggleSpawn"), "Stop\nSpawn");
}

TEST_F(CheatTest, ShownDuringARunTheScrollCaptionSaysWhatTheWorldDoesAndPlusPointsScores) {
  StartGame();
  RunSteps(2);
  // The panel is opened before the run begins, so the scroll caption has to follow the world by
  // itself: "Start" while the world waits, "Stop" once it moves, with no toggle pressed in
  // between.
  TapKey(Key::F1);
  Cheat::Instance()->SetState(EState::Gameplay);
  auto* run = dynamic_cast<GameplayState*>(Game::Instance()->States->CurrentState());
  ASSERT_NE(run, nullptr);
  RunSteps(1);
  EXPECT_EQ(Caption("ToggleScroll"), "Start\nScroll") << "the world waits for the steed to run in";
  const int before = run->Points();
  Press("AddPoints");
  EXPECT_EQ(run->Points(), before) << "no steed in play yet";
  // The steed counts as dead until it is in play, which is why AddPoints had no effect above and
  // why this wait comes before the second try.
  ASSERT_TRUE(RunUntil([] { return !Game::Player()->IsDead(); }, 600));
  RunSteps(1);
  EXPECT_TRUE(Game::World()->IsMoving);
  EXPECT_EQ(Caption("ToggleScroll"), "Stop\nScroll");
  const int playing = run->Points();
  Press("AddPoints");
  // The score was read with no step in between, so the difference is exactly the button's points
  // and nothing earned by running.
  EXPECT_EQ(run->Points(), playing + Cheat::ADD_POINTS);
  Press("ToggleScroll");
  EXPECT_FALSE(Game::World()->IsMoving);
  EXPECT_EQ(Caption("ToggleScroll"), "Start\nScroll");
}

/// Whether `caption` is `source` with some of the spaces between its words
/// made line feeds.
bool IsRebuiltFrom(const std::string& caption, const std::string& source) {
  // Swapping a space for a line feed keeps the length, so captions of different sizes can be ruled
  // out before comparing characters.
  if (caption.size() != source.size()) {
    return false;
  }
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // The exchange is allowed one way only. From "a b\nc" the caption "a\nb\nc" is accepted, but
    // "a b c" is not, because a line feed of the source has to stay.
    if (caption[i] != source[i] && !(source[i] == ' ' && caption[i] == '\n')) {
      return false;
    }
  }
  return true;
}

TEST_F(CheatTest, SpongeTimeNeverShowsTheFirstCaptionFirstOrTwiceInARow) {
  StartGame();
  RunSteps(2);
  EXPECT_FALSE(Cheat::UseSpongeTime());  // off: nothing changes
  EXPECT_EQ(CardCaption().GetText(), "Hours later...");
  Press("Sponge");
  ASSERT_TRUE(Cheat::spongeTime);

  // No caption has the index -1, so the first draw cannot count as a repeat.
  int previous = -1;
  int counts[3] = {0, 0, 0};
  bool sawBreak = false;
  bool sawRepeat = false;
  // The captions are drawn at random, so the rules are checked on every draw, while the things
  // that merely may happen are collected over all 200 and checked after the loop.
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(Cheat::UseSpongeTime());
    const int used = Cheat::lastText;
    ASSERT_GE(used, 0);
    ASSERT_LT(used, 3);
    ++counts[used];
    if (i == 0) {
      EXPECT_NE(used, 0) << "the first joke card never reads the first caption";
    }
    EXPECT_FALSE(used == 0 && previous == 0) << "caption 0 twice in a row at " << i;
    sawRepeat = sawRepeat || (used != 0 && used == previous);
    const std::string& shown = CardCaption().GetText();
    // The line feed inside each caption's second word stays; only the
    // separators between words change.
    EXPECT_TRUE(IsRebuiltFrom(shown, Cheat::spongeText[static_cast<std::size_t>(used)])) << shown;
    sawBreak = sawBreak || shown != Cheat::spongeText[static_cast<std::size_t>(used)];
    // Each caption has its own voice, played by a child of the audio manager's object that bears
    // the clip's name.
    const std::string voice = used == 0 ? "VO_Eternity 1" : used == 1 ? "VO_FewMoments 1" : "VO_TwoHours 1";
    GameObject* source = Game::Audio().GetGameObject().FindChild(voice);
    ASSERT_NE(source, nullptr) << voice;
    EXPECT_TRUE(source->GetComponent<AudioSource>()->IsPlaying()) << voice;
    previous = used;
  }
  EXPECT_GT(counts[0], 0);
  EXPECT_GT(counts[1], 0);
  EXPECT_GT(counts[2], 0);
  EXPECT_TRUE(sawBreak) << "some words are put on lines of their own";
  EXPECT_TRUE(sawRepeat) << "captions 1 and 2 may repeat";

  // Off again: the card reads its usual caption at once.
  Press("Sponge");
  // The press itself must put the usual caption back; no further UseSpongeTime call is made before
  // the text is read.
  EXPECT_FALSE(Cheat::spongeTime);
  EXPECT_EQ(CardCaption().GetText(), "Hours later...");
  EXPECT_FALSE(Cheat::UseSpongeTime());
}

/// Every handler the panel's buttons name, in the panel's order.
std::vector<std::string> AllHandlers() {
  // Returns names and not buttons, so the list stays usable after the engine that held the buttons
  // is gone. A button comes before its children, depth first.
  std::vector<Button*> buttons;
  DeveloperGameFixture::CollectButtons(DeveloperGameFixture::PanelObject(), buttons);
  std::vector<std::string> names;
  names.reserve(buttons.size());
  for (const Button* button : buttons) {
    names.push_back(button->GetHandlerName());
  }
  return names;
}

TEST_F(CheatTest, EveryButtonIsBoundToACommand) {
  StartGame();
  RunSteps(1);
  std::vector<Button*> buttons;
  CollectButtons(PanelObject(), buttons);
  ASSERT_FALSE(buttons.empty());
  for (Button* button : buttons) {
    // Bind tells whether the handler name leads to a command, so a misspelt name in the panel's
    // data fails here with the button's name.
    EXPECT_TRUE(button->Bind()) << button->GetGameObject().GetName() << " names " << button->GetHandlerName();
  }
  // Every command of the panel has its button.
  const std::vector<std::string> handlers = AllHandlers();
  for (const char* command : Cheat::HandlerNames()) {
    if (std::string(command) != "ToggleInvincibility") {  // the button calls the static Invincibility
      EXPECT_NE(std::find(handlers.begin(), handlers.end(), command), handlers.end()) << command;
    }
  }
  for (int world = 1; world <= 5; ++world) {
    const std::string name = "SetWorld" + std::to_string(world);
    EXPECT_NE(std::find(handlers.begin(), handlers.end(), name), handlers.end()) << name;
  }
}

TEST_F(CheatTest, PressingEveryButtonInEveryStateLogsNoError) {
  // The capture starts before the game does, so errors logged while it is assembled count as well.
  LogCapture log;
  StartGame();
  RunSteps(1);
  const std::vector<std::string> handlers = AllHandlers();
  // While the splash runs: each button of a fresh game's splash screen.
  for (const std::string& handler : handlers) {
    // A press may leave the splash, so each button gets a new game to be sure it is pressed there.
    ResetEngine();
    StartGame();
    RunSteps(20);
    Press(handler);
    RunSteps(60);
  }
  for (const EState target : {EState::TitleScreen, EState::Gameplay, EState::Leaderboards}) {
    for (const std::string& handler : handlers) {
      Game::SetIsPaused(false);  // ResetScreen may have frozen the clock
      // The state is entered again for every button, because the press before may have changed it.
      // All these presses share one game, so what one of them switches on can still be on for the
      // next.
      Cheat::Instance()->SetState(target);
      RunSteps(90);  // past the target's fade-in (into the game loop of a run)
      Press(handler);
      RunSteps(90);
    }
  }
  // Comparing with an empty list, and not just a count, makes a failure print the messages
  // themselves.
  EXPECT_EQ(log.At(LogLevel::Error), std::vector<std::string>{});
}

}  // namespace
}  // namespace kolva::testing
