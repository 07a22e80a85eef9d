#pragma once

namespace kolva {

/// Who has the last word on the steed's presses: InputManager hands it the
/// player's press of each step (true when there was one) and the steed gets
/// a press when it answers true. The run in play notes the presses here, and
/// a recorded run being watched puts its own in place of the player's.
/// Main thread, in the late step.
class AJumpPresses {
 public:
  virtual ~AJumpPresses() = default;
  /// Whether the steed gets a press in this step.
  virtual bool Press(bool playerPressed) = 0;
};

}  // namespace kolva
