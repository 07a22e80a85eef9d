#pragma once

#include "core/AState.hpp"
#include "platform/scene/Handle.hpp"

namespace kolva {

class TitleCard;
class UIOptionsCard;
class UITitleCard;

/// The title screen (top-level state 1): the title scene with the glitching
/// steed, the title card (logo, start, options) and the options card.
///
/// | phase        | interactable | on screen                                | left by          |
/// |--------------|--------------|------------------------------------------|------------------|
/// | fading in    | no           | title card; the logo moves in after      | logo in place    |
/// | waiting      | yes          | title or options card, glitching steed   | start            |
/// | logo leaving | no           | title card, logo moving out              | logo gone        |
/// | intro        | no           | the steed passes the rider, who follows  | end of the intro |
/// | fading out   | no           | the scene fading to black                | gameplay entered |
///
/// Enter makes the scene (TitleScreenObjects) if there is none, the title
/// and options panels inside the safe area, hides the options card, and
/// fades in; then it plays UI_StartGame, starts the music Brannoch unless
/// music is playing already (coming back from the results), and moves the
/// logo in; once the logo is in place the glitching steed shows and the
/// buttons act, the start button selected (Enter or the pad's south button
/// starts). Until then a press only makes the card's sound.
///
/// Start: Game_Start, the glitching steed hides, the logo leaves, the title
/// card goes, the intro plays; when it ends the screen fades to black and
/// the gameplay state is entered. Options and the options card's return
/// swap the two cards. Leave unsubscribes and destroys both panels and the
/// scene, so the next entry makes them anew.
class TitleScreenState final : public AState {
 public:
  explicit TitleScreenState(int id) : AState(id) {}

  void HandleEnter(AState* prevState) override;
  void HandleLeave(AState* nextState) override;
  /// Nothing: the fades, the logo and the intro drive the state.
  void HandleUpdate() override {}

  /// The handlers of the cards' events.
  void HandleStartGameClicked();
  /// Today's run's button: as start, the run that follows being today's
  /// (RunRecords::PlayDailyNext with the device's date).
  void HandleDailyClicked();
  void HandleOptionsClicked();
  void HandleReturnClicked();
  void HandleLeaderboardsClicked();
  void HandleIntroEnded();

  /// The panels and the scene while the state is active (none otherwise).
  UITitleCard* GetTitleCard() const { return m_UITitleCard.Get(); }
  UIOptionsCard* GetOptionsCard() const { return m_UIOptionsCard.Get(); }
  TitleCard* GetScene() const { return m_TitleCard.Get(); }

 private:
  /// The title steed glitches (its cyan and magenta burst) only without
  /// the player's "Reduced motion"; applied on entry and back from options.
  void ApplyMotionChoice();
  void HandleFadedIn();
  void HandleLogoShown();
  void HandleLogoHidden();

  Handle<UITitleCard> m_UITitleCard;
  Handle<UIOptionsCard> m_UIOptionsCard;
  Handle<TitleCard> m_TitleCard;
  /// Counts the visits; a callback of an earlier visit finds another number
  /// and does nothing (the developer panel can leave the state mid-fade).
  int m_Visit = 0;
};

}  // namespace kolva
