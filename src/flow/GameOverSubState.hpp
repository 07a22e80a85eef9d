#pragma once

#include <optional>
#include <string>

#include "core/AGameplaySubState.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/tween/Sequence.hpp"

namespace kolva {

class Animator;
class GameObject;

/// The gameplay sub-state that ends a run after the steed's death
/// (EGameState::GameOver).
///
/// Entering hides the HUD's pause button, stops the world's spawning, sends
/// the race-over event, stores the run's points as "lastscore" and, when
/// they beat the stored best, as "highscore" (an equal score writes no new
/// best; a stored best that is no score, such as a hand-edited "1500abc",
/// is replaced after one error line saying so), hands them to the platform's score report, makes the rider at
/// RIDER_START and plays the outro (on game time): the steed and the rider
/// move to local x OUTRO_X over OUTRO_MOVE_TIME (the steed quintic ease-out,
/// the rider linear, running and with its pass-by sound while it moves),
/// then the HUD's game-over sign drops to the middle of the panel over
/// SIGN_DROP_TIME, then the screen fades to black; once it is black the
/// world is hidden and the results are entered.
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
  /// The rider's animation bool.
  static constexpr const char* IS_RUNNING = "IsRunning";

  GameOverSubState(int stateId, GameplayState* parent) : AGameplaySubState(stateId, parent) {}

  void HandleEnter(AState* prevState) override;
  void HandleLeave(AState* nextState) override;
  /// Nothing: the outro drives the sub-state.
  void HandleUpdate() override {}

  /// Builds and plays the outro (killing the last one, without completing it).
  void PlayOutro();
  /// The final fade has ended: the world goes, the results are entered.
  void OnOutroEnded();

  /// The outro of the last game over (inactive once it has ended).
  const Sequence& GetOutroSequence() const { return m_OutroSequence; }
  /// The rider of the outro; nullptr when none is in the scene.
  GameObject* GetVarrek() const { return m_VarrekObject.Get(); }

 private:
  Sequence m_OutroSequence;
  Handle<GameObject> m_VarrekObject;
  Handle<Animator> m_VarrekAnimator;
  /// Counts the visits; a fade of an earlier visit does nothing.
  int m_Visit = 0;
};

}  // namespace kolva
