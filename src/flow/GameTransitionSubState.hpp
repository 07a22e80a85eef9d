#pragma once

#include "core/AGameplaySubState.hpp"
#include "platform/routine/Routine.hpp"
#include "platform/tween/Sequence.hpp"

namespace kolva {

/// The gameplay sub-state between two levels (EGameState::GameTransition),
/// entered from the game loop when a level's time is up (or the cheat panel
/// forces a level) with the steed already out of play.
///
/// The world stops scrolling; the steed gallops off to x 9 in 0.77 s while a
/// new rider (VarrekObject) runs from x −9 to x 9 in 1 s; 0.3 s in, the music
/// fades out over 1 s and the screen is wiped out. Once it is covered, a
/// routine owned by the HUD panel sends the completed world's analytics event
/// (once per installation), shows the hours-later card and waits 0.5 s of
/// real time (2.2 s when the cheat panel's sponge time asks for it); then it
/// destroys the rider, advances level and loop through the level cycle, sets
/// the difficulty record, swaps the next world in, hides the card, plays the
/// new world's music, shows loop-level on the HUD, restarts (or hides) the
/// day-night cycle and wipes the screen in, at whose end the game loop is
/// entered again.
///
/// The sequence and the wipes run on scaled time (a pause holds them); the
/// card's wait does not.
///
/// Leaving the state kills neither the sequence nor the routine (the routine
/// ends with the HUD panel). When a run is left in the middle of a transition
/// (the HUD's return button), what the transition still had to do is dropped
/// at once: its pending callbacks do nothing, and a rider still in the scene
/// is destroyed and the card hidden, so neither a wipe, the card nor the
/// rider shows up on the next screen.
class GameTransitionSubState final : public AGameplaySubState {
 public:
  /// The rider's world x when it is made, left of the view.
  static constexpr float RIDER_START_X = -9.0f;
  /// Where the steed and the rider run to, right of the view.
  static constexpr float RUN_OUT_X = 9.0f;
  static constexpr float STEED_RUN_OUT_SECONDS = 0.77f;
  static constexpr float RIDER_RUN_OUT_SECONDS = 1.0f;
  /// Seconds into the sequence at which the music fades and the wipe-out starts.
  static constexpr float WIPE_OUT_AT = 0.3f;
  static constexpr float MUSIC_FADE_SECONDS = 1.0f;
  /// Real seconds the hours-later card stays; with the cheat panel's sponge time.
  static constexpr float CARD_SECONDS = 0.5f;
  static constexpr float SPONGE_CARD_SECONDS = 2.2f;
  /// The rider's animation bool.
  static constexpr const char* IS_RUNNING = "IsRunning";

  /// `parent` owns the sub-state machine and outlives the sub-state.
  GameTransitionSubState(int stateId, GameplayState* parent) : AGameplaySubState(stateId, parent) {}

  /// Stops the world's scrolling, then PlayTransitionSequence().
  void HandleEnter(AState* prevState) override;
  /// Drops what a transition left unfinished (see the class comment); after a
  /// finished transition it does nothing.
  void HandleLeave(AState* nextState) override;
  void HandleUpdate() override {}

  /// Kills a sequence still playing, makes the rider at x −9 running, plays
  /// the rider's, the steed's and the start sounds and the run-out sequence.
  void PlayTransitionSequence();
  /// The wipe-out's end: starts LevelChangeCoroutine on the HUD panel.
  void HandleTransitionEnded();

  /// The run-out sequence of the current (or last) transition.
  const Sequence& GetTransitionSequence() const { return m_TransitionSequence; }

 private:
  /// The card, the world swap and the wipe-in; `visit` is the transition it
  /// belongs to.
  Routine LevelChangeCoroutine(int visit);
  /// The level and loop after the current ones, through the level cycle.
  void AdvanceLevel();

  Sequence m_TransitionSequence;
  /// Counts entries and leaves: a callback of a transition already left sees
  /// another value and does nothing.
  int m_Visit = 0;
  /// The rider of the current transition is still in the scene.
  bool m_RiderOut = false;
};

}  // namespace kolva
