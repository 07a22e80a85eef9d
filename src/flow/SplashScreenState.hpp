#pragma once

#include "core/AState.hpp"
#include "flow/SplashLogo.hpp"
#include "platform/scene/Handle.hpp"

namespace kolva {

class UILogos;

/// The first screen (top-level state 0, entered by start-up): the splash
/// panel presents the studio's logo over the full-screen black, the black
/// fades away, and the title screen follows.
///
/// Enter: the panel SplashScreen is made on the main canvas (outside the
/// safe area) and put above everything else, the full-screen fade image is
/// shown black behind it, and the panel plays TarselLogo (its clip, or its
/// still where there is no video playback, with the studio's sting). When
/// the logo is done the state machine goes to the title screen at once,
/// under the full-screen black, which fades away over the title: the logo
/// ends on black, and no frame between the two shows an empty screen. The
/// logo lasts what the logo and the fade lasted when the fade came first,
/// so the title starts at the same step. Leave destroys the panel. A
/// missing panel, or a logo none of whose entries can be shown, is logged,
/// and the black fades away before the title.
class SplashScreenState final : public AState {
 public:
  /// The logo the splash presents.
  static constexpr ELogo LOGO = ELogo::TarselLogo;

  explicit SplashScreenState(int id) : AState(id) {}

  void HandleEnter(AState* prevState) override;
  void HandleLeave(AState* nextState) override;
  /// Nothing: the logo's sequence and the fade drive the state.
  void HandleUpdate() override {}

  /// The splash panel while the state is active (none otherwise).
  UILogos* GetUILogos() const;

 private:
  void HandleLogoEnded();
  void GoToTitle();

  Handle<UILogos> m_UILogos;
  /// Between enter and leave; a fade that ends after the state was left does nothing.
  bool m_Active = false;
  /// While the entry starts the logo (one that cannot be shown ends at once).
  bool m_Entering = false;
};

}  // namespace kolva
