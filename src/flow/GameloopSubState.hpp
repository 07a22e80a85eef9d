#pragma once

#include "core/AGameplaySubState.hpp"
#include "platform/tween/TweenHandle.hpp"

namespace kolva {

/// The gameplay sub-state in which a level is played (EGameState::GameLoop).
///
/// Entering runs the steed in from the left (local x RUN_IN_START_X, then
/// to world x RUN_IN_END_X over RUN_IN_TIME, linear, on game time); then the
/// world moves, the steed is started (Player::Init) and the world's four
/// spawn routines run. Each step the level timer grows by the scaled step
/// while the world moves; SPAWN_STOP_LEAD seconds before the level's end the
/// spawning stops (once a level); once the time is up and the steed stands
/// on the ground it is taken out of play and the level transition is
/// entered. A death enters the game over at once, whenever it happens.
///
/// Leaving stops the world and drops the death handler (a second leave, at
/// the next run's start, finds none to drop).
class GameloopSubState final : public AGameplaySubState {
 public:
  /// The steed's local x when the sub-state is entered (left of the screen).
  static constexpr float RUN_IN_START_X = -8.5f;
  /// The world x the steed runs in to, and the run-in's seconds (linear).
  static constexpr float RUN_IN_END_X = -5.0f;
  static constexpr float RUN_IN_TIME = 1.0f;
  /// Seconds before the level's end at which spawning stops.
  static constexpr float SPAWN_STOP_LEAD = 2.5f;

  GameloopSubState(int stateId, GameplayState* parent) : AGameplaySubState(stateId, parent) {}

  void HandleEnter(AState* prevState) override;
  void HandleLeave(AState* nextState) override;
  void HandleUpdate() override;

  /// Subscribed to the steed's OnDeath while the sub-state is current.
  void HandlePlayerDeath();
  /// The developer panel's jump to `level` (from 1): the next level played
  /// is `level`, in this loop when it lies after the current level, in the
  /// next loop otherwise (a level past the cycle's end wraps to level 1 of
  /// the next loop). Call it only while the game loop is current.
  void ForceLevelChange(int level);

  /// Seconds of the current level played while the world moved.
  float GetLevelTimer() const { return m_LevelTimer; }
  /// Whether this level's spawning has been stopped before its end.
  bool IsCloseToTransition() const { return m_IsCloseToTransition; }

 private:
  void HandleRunInDone();

  float m_LevelTimer = 0.0f;
  bool m_IsCloseToTransition = false;
  /// The run-in of this visit; killed (without completing) when left.
  TweenHandle m_RunIn;
};

}  // namespace kolva
