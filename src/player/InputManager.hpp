#pragma once

#include "platform/scene/Component.hpp"

namespace kolva {

class AJumpPresses;
class ComponentRegistry;
class EventSystem;
class Input;

/// Turns a press into the steed's jump request (Player::TryJump on
/// Game::Player()), in the late step, so that the steed's next step serves
/// it: one step from the press to the jump. Lives on the steed's object, so
/// it runs whenever the steed can be in play.
///
/// A press is, in this step:
///   - the primary pointer (a touch, the mouse) going down, unless it went
///     down on a UI button (the UI's selection is then that button);
///   - Space going down (the system's key repeat is no press; Space never
///     works a button);
///   - the gamepad's south button, unless it clicked the selected button.
/// Several in one step are one request. It does not look at the game's state:
/// the steed drops a request while paused, and Init clears one made before.
/// While a run is in play its presses (SetPresses) have the last word.
class InputManager final : public Component {
 public:
  KOLVA_COMPONENT(InputManager, Component)

  /// Registers "InputManager" for templates (no fields).
  static void Register(ComponentRegistry& registry);

  /// Whether `input` holds a jump press in this step, with `events` (nullptr:
  /// there is no UI) telling what the UI took.
  static bool IsJumpPress(const Input& input, const EventSystem* events);

  /// `presses` decides from now on (nullptr: the player's presses do); it
  /// must stay alive until it is replaced or the steed goes.
  void SetPresses(AJumpPresses* presses) { m_Presses = presses; }
  AJumpPresses* GetPresses() const { return m_Presses; }

  void LateUpdate() override;

 private:
  AJumpPresses* m_Presses = nullptr;
};

}  // namespace kolva
