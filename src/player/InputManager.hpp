#pragma once

#include "platform/scene/Component.hpp"

namespace kolva {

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
class InputManager final : public Component {
 public:
  KOLVA_COMPONENT(InputManager, Component)

  /// Registers "InputManager" for templates (no fields).
  static void Register(ComponentRegistry& registry);

  /// Whether `input` holds a jump press in this step, with `events` (nullptr:
  /// there is no UI) telling what the UI took.
  static bool IsJumpPress(const Input& input, const EventSystem* events);

  void LateUpdate() override;
};

}  // namespace kolva
