/*
 * Runs the title screen as a chain of callbacks instead of per-frame updates: entry builds the
 * scene and both panels and starts the fade-in, and each stage ends by starting the next, through
 * logo in, waiting, logo out, intro and fade-out to the gameplay state. Where the title card or
 * the scene's TitleCard is missing, the next handler is called directly, so the chain still goes
 * on. The stages share m_Interactable, which gates the button handlers, and m_Visit, which turns
 * callbacks of an earlier visit into no-ops.
 */
#include "flow/TitleScreenState.hpp"

#include "core/FiniteStateMachine.hpp"
#include "core/Game.hpp"
#include "core/PrefabDatabase.hpp"
#include "flow/GameplayState.hpp"
#include "flow/TitleCard.hpp"
#include "flow/UITitleCard.hpp"
#include "flow/WorldRasters.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/render/Animator.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/UiSystem.hpp"
#include "services/PlatformManager.hpp"
#include "services/audio/AudioManager.hpp"
#include "ui/UI.hpp"
#include "ui/UIOptionsCard.hpp"

namespace kolva {

namespace {

/// Runs `step` on `state` only while the visit that asked for it lasts.
template <class Step>
auto WhileVisit(TitleScreenState* state, const int& visit, Step step) {
  // `visit` is captured by reference and `asked` by value: the first reads the counter as it
  // stands when the callback runs, the second keeps what it was when the callback was made. A
  // callback made at 1 finds 2 after the state was left and does nothing. The reference is to a
  // member of the state, so the state must outlive the callback.
  return [state, &visit, asked = visit, step]() {
    if (visit == asked) {
      (state->*step)();
    }
  };
}

/// Selects the first button of the title card, so Enter or the pad starts.
void SelectFirstButton(UITitleCard* card) {
  // A null card ends in a null system here, so callers may pass what an empty handle gives.
  UiSystem* ui = card != nullptr ? card->GetEngine().FindSystem<UiSystem>() : nullptr;
  if (ui != nullptr) {
    ui->GetEventSystem().SelectFirst(&card->GetGameObject());
  }
}

}  // namespace

void TitleScreenState::HandleEnter(AState* /*prevState*/) {
  // Raised before any callback is made, so that those of this visit carry its own number. Leaving
  // counts too: the first entry makes it 1, the leave 2, the second entry 3.
  ++m_Visit;
  // The first world and the steed are made ahead while the title shows.
  WorldRasters::Hold(WorldRasters::NEXT, WorldRasters::NextWorld(0));
  WorldRasters::Hold(WorldRasters::STEED, EPrefab::PlayerObject);
  GameObject* scene = Game::Prefabs().TryGetInstance(EPrefab::TitleScreenObjects);
  // Empty both when there is no scene and when the scene lacks the component; only the second case
  // is logged here.
  m_TitleCard = Handle<TitleCard>(scene != nullptr ? scene->GetComponent<TitleCard>() : nullptr);
  if (scene != nullptr && m_TitleCard.Get() == nullptr) {
    Log::Error("TitleScreenState: the title scene has no TitleCard; there is no intro");
  }
  UI& ui = Game::UI();
  // A panel of another class comes out of the cast as null, just like no panel at all, and is
  // handled by the same branch below.
  m_UITitleCard = Handle<UITitleCard>(dynamic_cast<UITitleCard*>(ui.InstantiatePanel(EUIPanel::TitleScreen, true)));
  m_UIOptionsCard =
      Handle<UIOptionsCard>(dynamic_cast<UIOptionsCard*>(ui.InstantiatePanel(EUIPanel::OptionsScreen, true)));
  if (UIOptionsCard* options = m_UIOptionsCard.Get()) {
    options->Init();
    options->OnReturnClicked.Subscribe<&TitleScreenState::HandleReturnClicked>(this);
    options->GetGameObject().SetActive(false);
  }
  if (UITitleCard* card = m_UITitleCard.Get()) {
    // Each subscription made on entry has its counterpart in HandleLeave, with the same method and
    // object; a handler added here has to be added there as well.
    card->OnStartClicked.Subscribe<&TitleScreenState::HandleStartGameClicked>(this);
    card->OnDailyClicked.Subscribe<&TitleScreenState::HandleDailyClicked>(this);
    card->OnOptionsClicked.Subscribe<&TitleScreenState::HandleOptionsClicked>(this);
    card->OnLeaderboardsClicked.Subscribe<&TitleScreenState::HandleLeaderboardsClicked>(this);
  } else {
    Log::Error("TitleScreenState: there is no title card (UITitleCard); the title cannot be left by its buttons");
  }
  if (TitleCard* title = m_TitleCard.Get()) {
    if (GameObject* glitching = title->GlitchingKolva()) {
      glitching->SetActive(false);  // shown once the logo is in place
    }
  }
  ApplyMotionChoice();
  ui.FadeIn(WhileVisit(this, m_Visit, &TitleScreenState::HandleFadedIn));
}

void TitleScreenState::HandleFadedIn() {
  AudioManager& audio = Game::Audio();
  audio.PlaySound(ESound::UI_StartGame);
  // Music that already plays (back from the results) goes on.
  if (!audio.IsMusicPlaying()) {
    audio.PlayMusic(EMusic::Brannoch);
  }
  if (UITitleCard* card = m_UITitleCard.Get()) {
    card->ShowLogo(WhileVisit(this, m_Visit, &TitleScreenState::HandleLogoShown));
  } else {
    HandleLogoShown();
  }
}

void TitleScreenState::HandleLogoShown() {
  if (TitleCard* title = m_TitleCard.Get()) {
    if (GameObject* glitching = title->GlitchingKolva()) {
      glitching->SetActive(true);
    }
  }
  SelectFirstButton(m_UITitleCard.Get());
  m_Interactable = true;
}

void TitleScreenState::HandleStartGameClicked() {
  if (!m_Interactable) {
    return;
  }
  // Closed at once, so a second press while the logo moves out cannot start the chain twice.
  m_Interactable = false;
  // The card played it too: playing a sound restarts it, so one start is heard.
  Game::Audio().PlaySound(ESound::Game_Start);
  if (TitleCard* title = m_TitleCard.Get()) {
    if (GameObject* glitching = title->GlitchingKolva()) {
      glitching->SetActive(false);
    }
  }
  if (UITitleCard* card = m_UITitleCard.Get()) {
    card->HideLogo(WhileVisit(this, m_Visit, &TitleScreenState::HandleLogoHidden));
  } else {
    HandleLogoHidden();
  }
}

void TitleScreenState::HandleDailyClicked() {
  if (!m_Interactable) {
    return;
  }
  FiniteStateMachine* machine = GetParent();
  // With no machine, or no GameplayState in it, the daily run is not asked for and the press acts
  // as a plain start.
  if (auto* gameplay =
          machine != nullptr ? dynamic_cast<GameplayState*>(machine->GetState(EState::Gameplay)) : nullptr) {
    gameplay->Runs().PlayDailyNext(Game::Instance()->GetEngine().GetDevice().GetToday());
  }
  // The gate must still be open here: the start handler tests it again and is the one that closes
  // it.
  HandleStartGameClicked();
}

void TitleScreenState::HandleLogoHidden() {
  Game::UI().DestroyPanel(EUIPanel::TitleScreen);
  if (TitleCard* title = m_TitleCard.Get()) {
    title->PlayIntro(WhileVisit(this, m_Visit, &TitleScreenState::HandleIntroEnded));
  } else {
    HandleIntroEnded();
  }
}

void TitleScreenState::HandleIntroEnded() {
  Game::UI().PreparePanel(EUIPanel::GameplayScreen);  // the HUD's images, behind the fade
  // The same guard as WhileVisit, which takes only a method of the state. Without it, a fade that
  // ends after the state was left would still force the move to gameplay.
  Game::UI().FadeOut([this, asked = m_Visit]() {
    if (asked == m_Visit) {
      if (FiniteStateMachine* machine = GetParent()) {
        machine->TransitionTo(EState::Gameplay);
      }
    }
  });
}

void TitleScreenState::HandleOptionsClicked() {
  if (!m_Interactable) {
    return;
  }
  // The gate stays open while the options card is up, because HandleReturnClicked tests the same
  // flag.
  Game::UI().SetPanelVisibility(EUIPanel::TitleScreen, false);
  Game::UI().SetPanelVisibility(EUIPanel::OptionsScreen, true);
}

void TitleScreenState::HandleReturnClicked() {
  if (!m_Interactable) {
    return;
  }
  Game::UI().SetPanelVisibility(EUIPanel::TitleScreen, true);
  Game::UI().SetPanelVisibility(EUIPanel::OptionsScreen, false);
  ApplyMotionChoice();
  SelectFirstButton(m_UITitleCard.Get());
}

void TitleScreenState::ApplyMotionChoice() {
  TitleCard* title = m_TitleCard.Get();
  GameObject* glitching = title != nullptr ? title->GlitchingKolva() : nullptr;
  if (Animator* animator = glitching != nullptr ? glitching->GetComponent<Animator>() : nullptr) {
    animator->SetBool("ReducedMotion", UI::ReducedMotionNow());
  }
}

void TitleScreenState::HandleLeaderboardsClicked() {
  if (m_Interactable) {
    Game::Platform().DisplayLeaderboards();
  }
}

void TitleScreenState::HandleLeave(AState* /*nextState*/) {
  ++m_Visit;  // what the visit left running finds it over
  // The cards are unsubscribed from while the handles can still reach them, before the panels are
  // destroyed below.
  if (UIOptionsCard* options = m_UIOptionsCard.Get()) {
    options->OnReturnClicked.Unsubscribe<&TitleScreenState::HandleReturnClicked>(this);
  }
  if (UITitleCard* card = m_UITitleCard.Get()) {
    card->OnStartClicked.Unsubscribe<&TitleScreenState::HandleStartGameClicked>(this);
    card->OnDailyClicked.Unsubscribe<&TitleScreenState::HandleDailyClicked>(this);
    card->OnOptionsClicked.Unsubscribe<&TitleScreenState::HandleOptionsClicked>(this);
    card->OnLeaderboardsClicked.Unsubscribe<&TitleScreenState::HandleLeaderboardsClicked>(this);
  }
  UI& ui = Game::UI();
  ui.DestroyPanel(EUIPanel::OptionsScreen);
  // On the usual way out HandleLogoHidden has destroyed this panel already; the call here covers a
  // visit that is left earlier.
  ui.DestroyPanel(EUIPanel::TitleScreen);
  Game::Prefabs().DestroyInstance(EPrefab::TitleScreenObjects);
  WorldRasters::Release(WorldRasters::TITLE);
  m_UITitleCard.Reset();
  m_UIOptionsCard.Reset();
  m_TitleCard.Reset();
}

}  // namespace kolva
