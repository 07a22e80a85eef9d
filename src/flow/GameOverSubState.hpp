#pragma once

#include <optional>
#include <string>

#include "core/AGameplaySubState.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/tween/Sequence.hpp"

namespace kolva {

class Animator;
class GameObject;
class GameplayState;
class UIGameplayPanel;

/// The gameplay sub-state that ends a run after the steed's death
/// (EGameState::GameOver).
///
/// Entering hides the HUD's pause button, stops the world's spawning, sends
/// the race-over event, stores the run's points as "lastscore" and, when
/// they beat the stored best, as "highscore" (an equal score writes no new
/// best; a stored best that is no score, such as a hand-edited "1500abc",
/// is replaced after one error line saying so), hands them to the platform's score report, makes the rider at
/// RIDER_START and plays the outro (on game time): the steed and the rider
/// move to local x OUTRO_X, both arriving at OUTRO_MOVE_TIME (the steed
/// quintic ease-out once the moment of the death has been shown,
/// Player::DEATH_HOLD; the rider linear, running and with its pass-by sound
/// while it moves); a steed fallen into a hole stays there and the rider
/// stops at its edge. Then the HUD's game-over sign drops over
/// SIGN_DROP_TIME to the middle of the panel (higher where it would hide
/// the steed, see SignEnd), then the screen fades to black; once it is
/// black the world is hidden and the results are entered. A press from
/// SKIP_AFTER on skips the rest: the fade comes at once.
///
/// A watched run (RunRecords::WatchNext) ends its recording and keeps
/// nothing: no score, no event, no report; the outro plays as ever.
///
/// Leaving destroys the rider and clears the world's objects into their
/// pools (a second leave, at the next run's start, finds no rider).
class GameOverSubState final : public AGameplaySubState {
 public:
  /// The rider's world position when it is made (left of the screen).
  static constexpr float RIDER_START_X = -8.0f;
  static constexpr float RIDER_START_Y = -3.0f;
  /// The local x the steed and the rider move to, and the seconds it takes.
  static constexpr float OUTRO_X = 3.0f;
  static constexpr float OUTRO_MOVE_TIME = 1.5f;
  /// Seconds the game-over sign takes to drop, after the moves.
  static constexpr float SIGN_DROP_TIME = 2.0f;
  /// Where the sign comes to rest: the middle of the HUD panel, raised when
  /// it would hang over the world y STEED_TOP_Y (the top of a standing
  /// steed, with a canvas unit margin of SIGN_CLEARANCE).
  static constexpr float STEED_TOP_Y = -1.2f;
  static constexpr float SIGN_CLEARANCE = 24.0f;
  /// Over a steed fallen into a hole, the rider stops this far left of it.
  static constexpr float RIDER_PIT_GAP = 1.4f;
  /// Seconds after the death from which a press (a tap, any key, any pad
  /// button) skips the rest of the outro: the screen fades at once and the
  /// results follow. Earlier presses are the player's last jumps.
  static constexpr float SKIP_AFTER = 0.5f;
  /// The rider's animation bool.
  static constexpr const char* IS_RUNNING = "IsRunning";

  GameOverSubState(int stateId, GameplayState* parent) : AGameplaySubState(stateId, parent) {}

  void HandleEnter(AState* prevState) override;
  void HandleLeave(AState* nextState) override;
  /// From SKIP_AFTER on, a press skips to the results (SkipToResults).
  void HandleUpdate() override;

  /// Builds and plays the outro (killing the last one, without completing it).
  void PlayOutro();
  /// The final fade has ended: the world goes, the results are entered.
  void OnOutroEnded();
  /// Kills the outro where it stands and fades to the results at once (from
  /// where the outro's own fade stands, when it has begun). Once a visit.
  void SkipToResults();
  /// The anchored y (the sign's bottom below the panel's top, pivot at its
  /// bottom) where the sign of `signHeight` comes to rest on `hud`, whose
  /// height is `panelHeight`: see STEED_TOP_Y.
  static float SignEnd(const UIGameplayPanel& hud, float panelHeight, float signHeight);

  /// The outro of the last game over (inactive once it has ended).
  const Sequence& GetOutroSequence() const { return m_OutroSequence; }
  /// The rider of the outro; nullptr when none is in the scene.
  GameObject* GetVarrek() const { return m_VarrekObject.Get(); }

 private:
  /// The run's points stored (last, best), the race-over event sent, the
  /// score reported, the run journaled.
  void KeepTheRun(GameplayState& run);

  Sequence m_OutroSequence;
  Handle<GameObject> m_VarrekObject;
  Handle<Animator> m_VarrekAnimator;
  /// Counts the visits; a fade of an earlier visit does nothing.
  int m_Visit = 0;
  /// Game time of the death (the entry), and whether a press skipped.
  double m_DiedAt = 0.0;
  bool m_Skipped = false;
};

}  // namespace kolva
