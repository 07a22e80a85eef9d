/*
 * Exercises the gameplay HUD: its labels and popup, the cooldown bar, pausing and resuming by
 * button, pad, key and focus loss, and the way back to the title. OpenHud starts the game with
 * inert states, enters the gameplay state and makes the panel, so the tests choose the sub-state
 * and few other things move. Time advances through RunSteps at 60 steps a second, which is how the
 * step counts translate into seconds. Two further tests cover label overflow and memory allocation
 * during drawn frames.
 */
#include "hud/UIGameplayPanel.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/DelayedEvent.hpp"
#include "core/EGameState.hpp"
#include "core/GlobalTimer.hpp"
#include "core/PrefabDatabase.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Image.hpp"
#include "player/Player.hpp"
#include "services/Localization.hpp"
#include "services/SettingsManager.hpp"
#include "testkit/AllocationCounter.hpp"
#include "ui/GameUiFixture.hpp"

namespace kolva::testing {
namespace {

/// A state that does nothing.
class IdleState final : public AState {
 public:
  explicit IdleState(int id) : AState(id) {}
  void HandleEnter(AState*) override {}
  void HandleLeave(AState*) override {}
  void HandleUpdate() override {}
};

/// A gameplay state with the three sub-states, none entered yet.
class GameplayWithSubStates final : public AState {
 public:
  // The sub-states are added but no transition is made, so a test can look at the time before the
  // first one is entered and then choose one with EnterSubState.
  explicit GameplayWithSubStates(int id) : AState(id) {
    for (const EGameState sub : {EGameState::GameLoop, EGameState::GameTransition, EGameState::GameOver}) {
      m_Sub.AddState<IdleState>(static_cast<int>(sub));
    }
  }
  void HandleEnter(AState*) override {}
  void HandleLeave(AState*) override {}
  void HandleUpdate() override {}
  FiniteStateMachine* SubStates() const override { return &m_Sub; }

 private:
  // Mutable because SubStates is const yet hands out a pointer through which tests make
  // transitions.
  mutable FiniteStateMachine m_Sub;
};

/// A world's stand-in: a component that runs a routine, as the spawners do.
class Spawner final : public Component {
 public:
  KOLVA_COMPONENT(Spawner, Component)
  void Start() override { StartRoutine(Spawn(this)); }
  // Counts once as soon as it runs and then every 0.1 s, which is six steps. It has no end of its
  // own, so a count that stands still while time runs means the routine was stopped from outside.
  static Routine Spawn(Spawner* self) {
    while (true) {
      ++self->spawned;
      co_await WaitForSeconds{0.1f};
    }
  }
  int spawned = 0;
};

class UIGameplayPanelTest : public GameUiFixture {
 protected:
  /// Starts the game with idle top-level states and a gameplay state that
  /// has sub-states, enters the gameplay state and makes the HUD.
  UIGameplayPanel& OpenHud(int width = 1920, int height = 1080, const std::string& locale = "en_US.UTF-8") {
    // Only the gameplay state needs sub-states, so the other ids get a state that does nothing.
    StartGame(width, height, locale, [](EState id) -> std::unique_ptr<AState> {
      if (id == EState::Gameplay) {
        return std::make_unique<GameplayWithSubStates>(static_cast<int>(id));
      }
      return std::make_unique<IdleState>(static_cast<int>(id));
    });
    Game::Instance()->States->TransitionTo(EState::Gameplay);
    // The cast gives null if the panel is of another type, and the expectation below reports that.
    auto* hud = dynamic_cast<UIGameplayPanel*>(Game::UI().InstantiatePanel(EUIPanel::GameplayScreen, true));
    EXPECT_NE(hud, nullptr);
    RunSteps(1);
    return *hud;
  }

  // Works on whichever top-level state is current, so the gameplay state has to be entered first.
  void EnterSubState(EGameState sub) { Game::Instance()->States->CurrentState()->SubStates()->TransitionTo(sub); }

  /// The window gains the focus, then loses it in the next step.
  void LoseFocus() {
    // The gain comes first and gets a step of its own, so that the loss is a real change even when
    // an earlier call left the window without focus.
    GetEngine().GetInput().QueueFocus(true);
    RunSteps(1);
    GetEngine().GetInput().QueueFocus(false);
    RunSteps(1);
  }

  // Clock, button and overlay have to agree. This is not the opposite of Playing: after the return
  // button is clicked, both the pause button and the overlay are hidden, and neither helper is
  // true.
  static bool Paused(const UIGameplayPanel& hud) {
    return Game::IsPaused() && !hud.GetPauseButton()->IsActiveSelf() && hud.GetPauseLabel()->IsActiveSelf();
  }
  static bool Playing(const UIGameplayPanel& hud) {
    return !Game::IsPaused() && hud.GetPauseButton()->IsActiveSelf() && !hud.GetPauseLabel()->IsActiveSelf();
  }
  EventSystem& Events() { return GetEngine().GetSystem<UiSystem>().GetEventSystem(); }
};

TEST_F(UIGameplayPanelTest, ScoreAndLevelLabels) {
  UIGameplayPanel& hud = OpenHud();
  hud.SetPoints(Game::L10N().GetText("game_score"));
  EXPECT_EQ(hud.GetPointsLabel()->GetText(), "Score");
  hud.SetPoints(1250);
  EXPECT_EQ(hud.GetPointsLabel()->GetText(), "1250");
  // A negative number keeps its sign and is not clamped to zero.
  hud.SetPoints(-3);
  EXPECT_EQ(hud.GetPointsLabel()->GetText(), "-3");
  hud.SetLevel(1, 1);
  EXPECT_EQ(hud.GetLevelLabel()->GetText(), "1-1");
  hud.SetLevel(2, 3);
  EXPECT_EQ(hud.GetLevelLabel()->GetText(), "2-3");
}

// Every popup starts its own one-second timer, and a later popup does not cancel an earlier one.
// Counting steps from the first: it is due to hide at 60, the second, shown at 30, at 90. The
// third is shown at 60 and so vanishes at 90, after half a second.
TEST_F(UIGameplayPanelTest, ASecondApplesPopupReplacesTheTextButGoesWhenTheFirstOnesSecondIsUp) {
  UIGameplayPanel& hud = OpenHud();
  GameObject& popup = hud.GetPopup()->GetGameObject();
  EXPECT_FALSE(popup.IsActiveSelf()) << "hidden when idle";
  hud.ShowPopup(5);
  EXPECT_TRUE(popup.IsActiveSelf());
  EXPECT_EQ(hud.GetPopup()->GetText(), "+5 points") << "the word's own leading space, none added";
  RunSteps(30);
  hud.ShowPopup(10);
  EXPECT_EQ(hud.GetPopup()->GetText(), "+10 points");
  // This brings the count to 59 steps since the first popup, the last one at which it may still be
  // visible.
  RunSteps(29);
  EXPECT_TRUE(popup.IsActiveSelf());
  RunSteps(1);
  EXPECT_FALSE(popup.IsActiveSelf()) << "one second after the first apple";
  hud.ShowPopup(1);
  RunSteps(29);
  EXPECT_TRUE(popup.IsActiveSelf());
  RunSteps(1);
  EXPECT_FALSE(popup.IsActiveSelf()) << "the second apple's second is up too: it hides the third's popup";

  Game::L10N().SetLangauge("Polski");
  hud.ShowPopup(7);
  EXPECT_EQ(hud.GetPopup()->GetText(), "+7 pkt") << "the word follows the language";
}

TEST_F(UIGameplayPanelTest, WhilePausedThePopupStaysOnScreen) {
  UIGameplayPanel& hud = OpenHud();
  hud.ShowPopup(5);
  RunSteps(10);
  hud.OnPauseClicked();
  // Three seconds of steps, far more than the popup's one second, yet its timer stands still with
  // the clock.
  RunSteps(180);
  EXPECT_TRUE(hud.GetPopup()->GetGameObject().IsActiveSelf());
  hud.OnResumeClicked();
  // Ten steps passed before the pause and 55 follow it. These 65 exceed the 60 of the popup's
  // second, so the time spent before the pause is counted.
  RunSteps(55);
  EXPECT_FALSE(hud.GetPopup()->GetGameObject().IsActiveSelf());
}

TEST_F(UIGameplayPanelTest, TheCooldownBarShowsBelowOneOnlyAndFillsThatFar) {
  UIGameplayPanel& hud = OpenHud();
  GameObject& bar = *GetScene().Find("Game/UI/SafeArea/UIGameplayPanel/Cooldown");
  struct Case {
    float fill;
    bool shown;
  };
  // The values close in on the border from both sides: 0.999 still shows the bar and 1.0 hides it.
  // The final 0.3 checks that a hidden bar comes back.
  const Case cases[] = {{0.02f, true}, {0.5f, true}, {0.999f, true}, {1.0f, false}, {1.01f, false}, {0.3f, true}};
  for (const Case& c : cases) {
    hud.SetCooldownBarFill(c.fill);
    EXPECT_EQ(bar.IsActiveSelf(), c.shown) << c.fill;
    if (c.shown) {
      EXPECT_FLOAT_EQ(hud.GetCooldownBar()->GetFillAmount(), c.fill);
    }
  }
}

TEST_F(UIGameplayPanelTest, PauseAndResumeSwapTheButtonAndTheOverlayAndStopTime) {
  UIGameplayPanel& hud = OpenHud();
  EXPECT_TRUE(Playing(hud));
  // Clicks the real button instead of calling the handler, so the connection between the two is
  // tested as well.
  hud.GetPauseButton()->GetComponent<Button>()->Click();
  EXPECT_TRUE(Paused(hud));
  RunSteps(1);
  EXPECT_EQ(GetClock().GetTimeScale(), 0.0f);
  EXPECT_EQ(Events().GetSelected(),
            GetScene().Find("Game/UI/SafeArea/UIGameplayPanel/PauseLabel/Card/ResumeButton")->GetComponent<Button>())
      << "resume is selected when paused";
  // The selected button was just shown to be resume, so clicking the selection has to resume the
  // game.
  Events().GetSelected()->Click();
  EXPECT_TRUE(Playing(hud));
  EXPECT_EQ(GetClock().GetTimeScale(), 1.0f);
  EXPECT_EQ(Events().GetSelected(), nullptr) << "nothing selected while playing: south is the steed's";
}

TEST_F(UIGameplayPanelTest, FocusLossPausesOnlyInTheGameLoopAndFocusBackResumesNothing) {
  UIGameplayPanel& hud = OpenHud();
  LoseFocus();
  EXPECT_TRUE(Playing(hud)) << "before the run's first sub-state";
  for (const EGameState sub : {EGameState::GameTransition, EGameState::GameOver}) {
    EnterSubState(sub);
    LoseFocus();
    EXPECT_TRUE(Playing(hud)) << ToString(sub);
  }
  EnterSubState(EGameState::GameLoop);
  LoseFocus();
  EXPECT_TRUE(Paused(hud));
  GetEngine().GetInput().QueueFocus(true);
  RunSteps(1);
  EXPECT_TRUE(Paused(hud)) << "the game stays paused until the player resumes";

  hud.OnResumeClicked();
  // The gameplay state's own machine still stands at GameLoop, since leaving that state does
  // nothing here. What changed is the top-level state, and that alone must keep the focus loss
  // from pausing.
  Game::Instance()->States->TransitionTo(EState::TitleScreen);
  LoseFocus();
  EXPECT_TRUE(Playing(hud)) << "outside a run";
}

TEST_F(UIGameplayPanelTest, StartAndEscapePauseAndResumeAndSouthPressesResume) {
  UIGameplayPanel& hud = OpenHud();
  TapPad(GamepadButton::Start);
  EXPECT_TRUE(Paused(hud));
  TapPad(GamepadButton::Start);
  EXPECT_TRUE(Playing(hud));
  TapKey(Key::Escape);
  EXPECT_TRUE(Paused(hud));
  TapPad(GamepadButton::East);
  EXPECT_TRUE(Playing(hud));
  TapPad(GamepadButton::South);
  // Nothing is selected while playing, so the interface leaves the press unused for the game.
  // After the pause below, the same button is used up by the selected resume button.
  EXPECT_FALSE(Events().WasSubmitUsed()) << "playing: the press is a jump, not a button's";
  TapKey(Key::Escape);
  TapPad(GamepadButton::South);
  EXPECT_TRUE(Events().WasSubmitUsed());
  EXPECT_TRUE(Playing(hud)) << "south pressed the selected resume";

  // Hiding the pause button also has to disable the Start and Escape shortcuts, not just the
  // click.
  hud.SetPauseButtonVisibility(false);  // the game-over sequence
  TapPad(GamepadButton::Start);
  TapKey(Key::Escape);
  EXPECT_FALSE(Game::IsPaused()) << "the run can no longer be paused";
}

TEST_F(UIGameplayPanelTest, ReturnWhilePausedRunsTimeAtOnceStopsTheWorldAndFadesToTheTitle) {
  UIGameplayPanel& hud = OpenHud();
  PrefabDatabase& prefabs = Game::Prefabs();
  prefabs.SetEntries({{"", EPrefab::World1Object, "world"}});
  prefabs.Init();
  prefabs.SetInstantiator([this](const std::string& name, GameObject* parent) {
    GameObject& world = GetScene().CreateObject(name, parent);
    world.AddComponent<Spawner>();
    return &world;
  });
  GameObject* world = prefabs.TryGetInstance(EPrefab::World1Object);
  // Gives the spawner's routine time to start. The assertion below then makes sure there is
  // spawning to stop.
  RunSteps(2);
  auto* spawner = world->GetComponent<Spawner>();
  ASSERT_GT(spawner->spawned, 0);
  // A marker value: if returning stored a score, this would be overwritten.
  Game::Settings().SaveSetting("lastscore", "77");

  hud.OnPauseClicked();
  RunSteps(1);
  GetScene().Find("Game/UI/SafeArea/UIGameplayPanel/PauseLabel/Card/ReturnButton")->GetComponent<Button>()->Click();
  EXPECT_FALSE(Game::IsPaused()) << "time runs again at once";
  EXPECT_FALSE(hud.GetPauseLabel()->IsActiveSelf());
  EXPECT_FALSE(hud.GetPauseButton()->IsActiveSelf()) << "returning: both hidden";
  // Sampled after the click, with time running again, so a spawner still at work would raise the
  // count as the fade goes on.
  const int spawned = spawner->spawned;
  const int fadeSteps = static_cast<int>(std::lround(Game::UI().GetFadeOutDuration() * 60.0f));
  // One step short of the fade's length, where the gameplay state must still be current.
  RunSteps(fadeSteps - 1);
  EXPECT_EQ(spawner->spawned, spawned) << "the world's spawning stopped";
  EXPECT_EQ(Game::Instance()->States->CurrentStateId(), static_cast<int>(EState::Gameplay)) << "still fading";
  RunSteps(2);
  EXPECT_EQ(Game::Instance()->States->CurrentStateId(), static_cast<int>(EState::TitleScreen));
  EXPECT_FALSE(world->IsActiveSelf());
  EXPECT_EQ(Game::Settings().LoadSetting("lastscore"), "77") << "returning stores no score";
}

// Returning has to take the steed out of play in several ways at once: it counts as dead, its
// cooldown bar is hidden, its points event leaves the timer, and it moves to the exit position.
TEST_F(UIGameplayPanelTest, ReturnStopsTheSteedTakesItOutOfPlayAndRunsItOffToTheRight) {
  UIGameplayPanel& hud = OpenHud();
  PrefabDatabase& prefabs = Game::Prefabs();
  prefabs.SetEntries({{"", EPrefab::PlayerObject, "steed"}});
  prefabs.Init();
  prefabs.SetInstantiator([this](const std::string& name, GameObject* parent) {
    GameObject& steed = GetScene().CreateObject(name, parent);
    steed.AddComponent<Player>();
    return &steed;
  });
  Player& steed = *prefabs.TryGetInstance(EPrefab::PlayerObject)->GetComponent<Player>();
  steed.Init();
  std::vector<float> fills;
  steed.OnCooldownBarFill.SubscribeFunction([&fills](float fill) { fills.push_back(fill); });
  int points = 0;
  // The event passes increments, so the total is their sum.
  steed.OnScoreChange.SubscribeFunction([&points](int p) { points += p; });
  // At 90 steps, 1.5 s, the first of the one-second ticks has passed, which the assertion below
  // relies on.
  RunSteps(90);  // a point a second
  ASSERT_GT(points, 0);

  hud.OnPauseClicked();
  RunSteps(1);
  GetScene().Find("Game/UI/SafeArea/UIGameplayPanel/PauseLabel/Card/ReturnButton")->GetComponent<Button>()->Click();
  EXPECT_TRUE(steed.IsDead()) << "out of play";
  ASSERT_FALSE(fills.empty());
  // The last fill sent is what the bar ends on, and the bar hides from 1.0 upwards.
  EXPECT_GE(fills.back(), 1.0f) << "the cooldown bar hidden";
  const auto& events = Game::GlobalTimer().GetEvents();
  // Looks the event up in the timer's own list, which is stricter than seeing that no points
  // arrive for a while.
  EXPECT_EQ(std::find(events.begin(), events.end(), steed.GetPointsEvent()), events.end()) << "no points tick";
  const int before = points;
  // One step more than the whole exit time, so the movement has finished before the position is
  // compared.
  RunSteps(static_cast<int>(UIGameplayPanel::STEED_EXIT_TIME * 60.0f) + 1);
  EXPECT_EQ(points, before);
  EXPECT_NEAR(steed.GetTransform().GetLocalPosition().x, UIGameplayPanel::STEED_EXIT_X, 1e-3f);
}

TEST_F(UIGameplayPanelTest, EveryLabelFitsInEveryLanguageAtBothScreenShapes) {
  for (const int width : {1280, 2400}) {
    const int height = width == 1280 ? 720 : 1080;
    // The restart destroys the previous panel, so the reference is taken anew for each screen
    // shape.
    ResetEngine();
    UIGameplayPanel& hud = OpenHud(width, height);
    // Pausing, the half-full bar and the popup below bring the overlay, the cooldown bar and the
    // popup onto the screen together, so their labels are part of the check too.
    hud.OnPauseClicked();
    hud.SetCooldownBarFill(0.5f);
    for (const std::string& language : std::vector<std::string>(Game::L10N().AvailableLanguages())) {
      Game::L10N().SetLangauge(language);
      hud.SetPoints(Game::L10N().GetText("game_score"));
      hud.ShowPopup(100);
      Draw();
      EXPECT_EQ(LabelsThatOverflow(hud.GetGameObject()), std::vector<std::string>()) << language << " " << width;
      // Eight digits test the number's width apart from the translated word shown just before.
      hud.SetPoints(99999999);
      Draw();
      EXPECT_EQ(LabelsThatOverflow(hud.GetGameObject()), std::vector<std::string>()) << "a long score " << width;
    }
  }
}

// A frame of the HUD over a world (a popup rising, the cooldown bar
// filling, the score standing still; hills drawn in opaque and see-through
// pieces) allocates nothing once its pictures are made, neither the game
// (operator new) nor the C libraries under it (SDL's renderer: malloc), on
// the software output the window uses.
TEST_F(UIGameplayPanelTest, AHudFrameAllocatesNothing) {
  UIGameplayPanel& hud = OpenHud(1280, 720);
  GetScene().CreateObject("Camera").AddComponent<Camera>();
  int order = 0;
  for (const char* sprite : {"world1/sky", "world1/far", "world1/mid", "world1/ground", "apple"}) {
    GameObject& object = GetScene().CreateObject(sprite);
    // The first picture, the sky, sits at 0.5 and the others at -2. The test on order works
    // because the counter is raised only at the end of each pass.
    object.GetTransform().SetPosition({0.0f, order == 0 ? 0.5f : -2.0f});
    auto& picture = object.AddComponent<SpriteRenderer>();
    ASSERT_TRUE(picture.SetSpriteByName(sprite));
    picture.SetSortingOrder(order++);
  }
  hud.SetPoints(12);
  hud.ShowPopup(10);
  hud.SetCooldownBarFill(0.4f);
  // Warm: every picture made, the images' exact rasters too (asked for once
  // an image has held its size for Image::EXACT_AFTER_FRAMES draws).
  constexpr int FIRST_DRAWS = Image::EXACT_AFTER_FRAMES + 2;
  // Draws at least the first few frames, then goes on while pictures are still pending. The limit
  // of 600 ends the loop if some picture never gets ready.
  for (int frame = 0; frame < 600 && (frame < FIRST_DRAWS || render->GetSprites().GetPendingCount() > 0); ++frame) {
    RunSteps(1);
    Draw();
  }
  const std::uint64_t before = AllocationCounter::OnThisThread();
  for (int frame = 0; frame < 30; ++frame) {
    // The fill runs from 0.40 to 0.69, so the bar changes in each measured frame while staying
    // below 1, where it would be hidden.
    hud.SetCooldownBarFill(0.4f + 0.01f * static_cast<float>(frame));
    RunSteps(1);
    Draw();
  }
  // The counter keeps running, so the difference from the value taken after warming up covers
  // these 30 frames alone, on this thread.
  EXPECT_EQ(AllocationCounter::OnThisThread() - before, 0u)
      << (AllocationCounter::CountsMallocs() ? "operator new and malloc" : "operator new (malloc is the sanitizer's)");
}

}  // namespace
}  // namespace kolva::testing
