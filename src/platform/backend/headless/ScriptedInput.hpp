#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/EngineSystem.hpp"
#include "platform/input/Key.hpp"
#include "platform/math/Vec2.hpp"

namespace kolva {

/// Replays input at given steps (tests, bots, headless runs). Add it to the
/// Engine in StepPhase::Input; at each step it queues what is booked for that
/// step number (the first step is 1) into the Engine's Input: first the
/// releases of the presses of the step before, then the actions booked for
/// this step in the order they were added. Delivered actions are dropped,
/// so a bot that books a press every few steps for hours holds only what
/// is still to come.
class ScriptedInput final : public EngineSystem {
 public:
  /// A primary-pointer press (down, and up on the next step) at `position`.
  void AddPointerPress(std::uint64_t step, Vec2 position = {0.0f, 0.0f});
  /// The primary pointer goes down at `position` and stays down (a hold, a
  /// drag) until an AddPointerUp.
  void AddPointerDown(std::uint64_t step, Vec2 position);
  /// The primary pointer comes up at `position`.
  void AddPointerUp(std::uint64_t step, Vec2 position);
  /// A key press (down, and up on the next step).
  void AddKeyPress(std::uint64_t step, Key key);
  /// A gamepad button press.
  void AddGamepadPress(std::uint64_t step, GamepadButton button);
  /// Focus lost (false) or gained (true) at `step`.
  void AddFocus(std::uint64_t step, bool hasFocus);

  void OnStep(Engine& engine) override;

  /// Actions booked and not yet delivered.
  std::size_t GetPendingCount() const { return m_Actions.size() - m_Next; }
  /// Actions held, delivered ones not yet dropped included (at most about
  /// as many again as are pending, and a few).
  std::size_t GetHeldCount() const { return m_Actions.size(); }

 private:
  enum class Kind : std::uint8_t { Pointer, PointerDown, PointerUp, Key, Pad, Focus };
  struct Action {
    std::uint64_t step;
    Kind kind;
    std::uint8_t code;
    Vec2 position;
  };
  void Add(Action action);
  /// Drops the delivered actions from the front of the list now and then.
  void DropDelivered();

  std::vector<Action> m_Actions;  // sorted by step
  std::size_t m_Next = 0;
  std::vector<Action> m_Releases;  // ups due on the next step
};

}  // namespace kolva
