#include "flow/SplashScreenState.hpp"

#include "core/FiniteStateMachine.hpp"
#include "core/Game.hpp"
#include "flow/UILogos.hpp"
#include "flow/WorldRasters.hpp"
#include "platform/io/Log.hpp"
#include "platform/ui/Image.hpp"
#include "ui/UI.hpp"

namespace kolva {

UILogos* SplashScreenState::GetUILogos() const {
  return m_UILogos.Get();
}

void SplashScreenState::HandleEnter(AState* /*prevState*/) {
  m_Active = true;
  WorldRasters::Hold(WorldRasters::TITLE, EPrefab::TitleScreenObjects);
  UI& ui = Game::UI();
  ui.PreparePanel(EUIPanel::TitleScreen);  // the title's images, behind the splash
  m_UILogos = Handle<UILogos>(dynamic_cast<UILogos*>(ui.InstantiatePanel(EUIPanel::SplashScreen, false)));
  // The logo shows over the full-screen black (in the colour of the logo's
  // surroundings, so the clip reaches every edge of any screen), which
  // then fades away over the title.
  UILogos* logos = m_UILogos.Get();
  if (Image* black = ui.GetFullScreenFadeOutImage()) {
    black->SetColor(logos != nullptr ? logos->GetBackdropColor() : Color{0.0f, 0.0f, 0.0f, 1.0f});
    black->GetGameObject().SetActive(true);
  }
  if (logos == nullptr) {
    Log::Error("SplashScreenState: there is no splash panel (UILogos); going on to the title screen");
    // The black fades away first: the title is not entered from inside this entry.
    ui.TargetFadeIn(ui.GetFullScreenFadeOutImage(), [this]() { GoToTitle(); });
    return;
  }
  logos->GetGameObject().SetAsLastSibling();
  m_Entering = true;
  logos->PlayLogoSequence(LOGO, [this]() { HandleLogoEnded(); });
  m_Entering = false;
}

void SplashScreenState::HandleLogoEnded() {
  // The logo ends on black. The title is built under the full-screen black,
  // which then fades away over it: no frame between the two shows an empty
  // screen.
  if (!m_Active) {
    return;  // the developer panel has moved on
  }
  UI& ui = Game::UI();
  if (m_Entering) {
    // No logo could be shown: the black fades away first, as the title is
    // not entered from inside this entry.
    ui.TargetFadeIn(ui.GetFullScreenFadeOutImage(), [this]() { GoToTitle(); });
    return;
  }
  ui.TargetFadeIn(ui.GetFullScreenFadeOutImage());
  GoToTitle();
}

void SplashScreenState::GoToTitle() {
  if (FiniteStateMachine* machine = GetParent(); machine != nullptr && m_Active) {
    machine->TransitionTo(EState::TitleScreen);
  }
}

void SplashScreenState::HandleLeave(AState* /*nextState*/) {
  // Cleared before the panel goes, so that a fade still running cannot ask for a second
  // transition.
  m_Active = false;
  Game::UI().DestroyPanel(EUIPanel::SplashScreen);
  m_UILogos.Reset();
}

}  // namespace kolva
