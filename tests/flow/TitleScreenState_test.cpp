/*
 * Checks the title screen: when its buttons begin to act, how the title and options cards swap,
 * what Escape does, what becomes of music already playing, and how the intro runs. Except for the
 * intro test, the game starts with the real title state, waits until IsInteractable and then calls
 * the cards' handlers as a click would. Gameplay is a probe that counts its entries. The intro
 * test drives TitleCard directly and compares positions with fractions of the intro's length L.
 */
#include "flow/TitleScreenState.hpp"

#include <string>

#include "FlowFixture.hpp"
#include "flow/TitleCard.hpp"
#include "flow/UITitleCard.hpp"
#include "platform/render/Animator.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/RectTransform.hpp"
#include "services/audio/AudioManager.hpp"
#include "ui/UIOptionsCard.hpp"

namespace kolva::testing {
namespace {

class TitleScreenStateTest : public FlowFixture {
 protected:
  /// The game on the title screen (the splash skipped), the title's fade-in begun.
  void StartOnTitle() {
    StartGame(Only(EState::TitleScreen));
    States().TransitionTo(EState::TitleScreen);
  }
  TitleScreenState& Title() { return static_cast<TitleScreenState&>(*States().GetState(EState::TitleScreen)); }
  ProbeState& Gameplay() { return static_cast<ProbeState&>(*States().GetState(EState::Gameplay)); }
  // A null object counts as not shown. The whole hierarchy is asked, so an active object under a
  // hidden card is not shown either.
  bool Shown(const GameObject* object) { return object != nullptr && object->IsActiveInHierarchy(); }
};

TEST_F(TitleScreenStateTest, ButtonsActOnlyOnceTheLogoIsInThenStartPlaysTheIntroAndEntersGameplayOnce) {
  StartOnTitle();
  UITitleCard* card = Title().GetTitleCard();
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(Shown(card->GetLeaderboardsButton())) << "the online service is not in this game";
  // While fading in and while the logo moves in, start and options do nothing.
  for (int step = 0; step < 50 && !Title().IsInteractable(); ++step) {
    card->HandleStartClicked();
    card->HandleOptionsClicked();
    RunSteps(1);
  }
  EXPECT_TRUE(Shown(&card->GetGameObject()));
  EXPECT_FALSE(Shown(&Title().GetOptionsCard()->GetGameObject()));
  EXPECT_FALSE(Shown(Title().GetScene()->GlitchingKolva()));
  ASSERT_TRUE(RunUntil([&] { return Title().IsInteractable(); }, 120));
  EXPECT_FLOAT_EQ(card->GetLogo()->GetAnchoredPosition().y, UITitleCard::LOGO_SHOWN_Y);
  EXPECT_TRUE(Shown(Title().GetScene()->GlitchingKolva()));
  EXPECT_TRUE(Game::Audio().IsMusicPlaying()) << "Brannoch";
  const Button* selected = GetEngine().GetSystem<UiSystem>().GetEventSystem().GetSelected();
  ASSERT_NE(selected, nullptr) << "Enter starts without a pointer";
  EXPECT_EQ(selected->GetGameObject().GetParent()->GetName(), "Start");

  // The second click comes while the first is being carried out; the entry count of 1 below shows
  // that it is ignored.
  card->HandleStartClicked();
  card->HandleStartClicked();
  EXPECT_FALSE(Title().IsInteractable());
  EXPECT_FALSE(Shown(Title().GetScene()->GlitchingKolva()));
  // The intro ends at 1.1 L, not L, because the rider sets off 0.1 L after the steed reaches him.
  const float intro = 1.1f * Title().GetScene()->GetIntroLength();
  // The three parts follow one another: the logo moves out, the intro runs, then the screen fades
  // to black. An overlap would make the sum too long by more than the 0.1 s allowed.
  const float expected = UITitleCard::LOGO_MOVE_SECONDS + intro + Game::UI().GetFadeOutDuration();
  int steps = 0;
  ASSERT_TRUE(RunUntil([&] { return ++steps, CurrentState() == static_cast<int>(EState::Gameplay); }, 600));
  EXPECT_NEAR(steps / 60.0f, expected, 0.1f);
  EXPECT_EQ(Gameplay().Entered, 1);
  RunSteps(1);
  EXPECT_EQ(Game::Prefabs().GetInstance(EPrefab::TitleScreenObjects), nullptr) << "left: the scene goes";
  EXPECT_EQ(Game::UI().GetInstance(static_cast<int>(EUIPanel::OptionsScreen)), nullptr);
}

TEST_F(TitleScreenStateTest, OptionsAndReturnSwapTheCardsWhileTheSteedStaysShown) {
  StartOnTitle();
  ASSERT_TRUE(RunUntil([&] { return Title().IsInteractable(); }, 120));
  UITitleCard* card = Title().GetTitleCard();
  UIOptionsCard* options = Title().GetOptionsCard();
  card->HandleOptionsClicked();
  EXPECT_FALSE(Shown(&card->GetGameObject()));
  EXPECT_TRUE(Shown(&options->GetGameObject()));
  options->HandleReturnClicked();
  EXPECT_TRUE(Shown(&card->GetGameObject()));
  EXPECT_FALSE(Shown(&options->GetGameObject()));
  EXPECT_TRUE(Shown(Title().GetScene()->GlitchingKolva()));
}

TEST_F(TitleScreenStateTest, EscapeOnTheTitleCardDoesNothingAndOnTheOptionsCardGoesBackToIt) {
  StartOnTitle();
  ASSERT_TRUE(RunUntil([&] { return Title().IsInteractable(); }, 120));
  UITitleCard* card = Title().GetTitleCard();
  UIOptionsCard* options = Title().GetOptionsCard();
  for (int i = 0; i < 3; ++i) {
    TapKey(Key::Escape);
    TapPad(GamepadButton::East);
  }
  // A second's wait, so that a transition begun by one of the taps would have time to show.
  RunSteps(60);
  EXPECT_EQ(CurrentState(), static_cast<int>(EState::TitleScreen)) << "nothing harmful: the title stays";
  EXPECT_TRUE(Shown(&card->GetGameObject()));
  EXPECT_TRUE(Title().IsInteractable());
  EXPECT_EQ(Gameplay().Entered, 0);
  card->HandleOptionsClicked();
  RunSteps(1);
  TapKey(Key::Escape);
  EXPECT_TRUE(Shown(&card->GetGameObject())) << "back from the options card";
  EXPECT_FALSE(Shown(&options->GetGameObject()));
}

TEST_F(TitleScreenStateTest, MusicAlreadyPlayingGoesOnWhenTheTitleComesBack) {
  StartGame(Only(EState::TitleScreen));
  // Another track than the title's own Brannoch, so the title starting its music would change the
  // current track.
  Game::Audio().PlayMusic(EMusic::Tindravel);
  const MusicTrack* playing = Game::Audio().GetCurrentMusic();
  States().TransitionTo(EState::TitleScreen);
  ASSERT_TRUE(RunUntil([&] { return Title().IsInteractable(); }, 120));
  EXPECT_EQ(Game::Audio().GetCurrentMusic(), playing);
}

// The intro: with the rider at the centre the steed reaches it at L/2, the
// rider sets off 0.1 L later, both are 2 units past the right edge at 1.1 L,
// when the callback runs.
TEST_F(TitleScreenStateTest, TheIntroRunsTheSteedPastTheRiderWhoFollows) {
  StartGame(Only(EState::SplashScreen));
  GameObject* scene = Game::Prefabs().TryGetInstance(EPrefab::TitleScreenObjects);
  TitleCard* title = scene->GetComponent<TitleCard>();
  // Puts the rider at x = 0, so that the steed meets him halfway along its symmetric path.
  title->GetVarrek()->GetTransform().SetPosition({0.0f, -2.0f});
  const float length = title->GetIntroLength();
  const float view = Game::Instance()->TargetHorizontalViewingVolume();
  int called = 0;
  title->PlayIntro([&] { ++called; });
  const auto kolvaX = [&] { return title->GetKolva()->GetTransform().GetPosition().x; };
  const auto varrekX = [&] { return title->GetVarrek()->GetTransform().GetPosition().x; };
  Animator* riderLook = title->GetVarrek()->GetComponentInChildren<Animator>();
  ASSERT_NE(riderLook, nullptr) << "the shipped rider is drawn with its animation";
  // With a view 20 wide and a margin of 2, the steed would start at -12 and end at +12, crossing 0
  // at half time.
  EXPECT_FLOAT_EQ(kolvaX(), -view / 2 - TitleCard::OFFSCREEN_MARGIN);
  const int half = static_cast<int>(length * 0.5f * 60.0f);
  RunSteps(half);
  EXPECT_NEAR(kolvaX(), 0.0f, 0.1f);
  // Ends one step short of 0.6 L. With L = 2 s that is 60 + 11 = 71 steps, and the rider leaves at
  // step 72.
  RunSteps(static_cast<int>(length * 0.1f * 60.0f) - 1);
  EXPECT_FLOAT_EQ(varrekX(), 0.0f) << "the rider waits 0.1 L";
  EXPECT_FALSE(riderLook->GetBool("IsRunning")) << "standing idle";
  // Three steps carry the count past 0.6 L, to 74 in the same example.
  RunSteps(3);
  EXPECT_GT(varrekX(), 0.0f);
  EXPECT_TRUE(riderLook->GetBool("IsRunning")) << "running as it sets off";
  EXPECT_EQ(called, 0);
  // Goes just beyond 1.1 L: 74 + 61 = 135 steps against 132. Both runners must have stopped at the
  // far margin, and the callback must have run exactly once.
  RunSteps(static_cast<int>(length * 0.5f * 60.0f) + 1);
  EXPECT_EQ(called, 1);
  EXPECT_NEAR(kolvaX(), view / 2 + TitleCard::OFFSCREEN_MARGIN, 0.01f);
  EXPECT_NEAR(varrekX(), view / 2 + TitleCard::OFFSCREEN_MARGIN, 0.01f);
}

}  // namespace
}  // namespace kolva::testing
