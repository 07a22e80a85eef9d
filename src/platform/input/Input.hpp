#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "platform/input/Key.hpp"
#include "platform/math/Vec2.hpp"

namespace kolva {

/// Input of the current step. Owned by the Engine. Backends (or a script)
/// queue what happened between steps; at the start of each step the Engine
/// latches the queue, and game code asks what happened in this step.
/// Pointer positions are in output pixels (the renderer's drawable, which is
/// larger than the window on high-DPI screens), origin top-left.
class Input final {
 public:
  Input();

  // Queued between steps by a backend or a script.
  void QueuePointerDown(Vec2 position);
  void QueuePointerUp(Vec2 position);
  void QueuePointerMove(Vec2 position);
  void QueueKeyDown(Key key);
  void QueueKeyUp(Key key);
  void QueueGamepadButtonDown(GamepadButton button);
  void QueueGamepadButtonUp(GamepadButton button);
  /// The window gained or lost focus.
  void QueueFocus(bool hasFocus);

  /// Latches the queue into this step's state. Engine only.
  void BeginStep();

  /// The primary pointer (mouse button, a touch) went down in this step.
  bool WasPointerPressed() const { return m_PointerPressed; }
  /// The primary pointer came up in this step.
  bool WasPointerReleased() const { return m_PointerReleased; }
  /// Is the primary pointer held down now.
  bool IsPointerDown() const { return m_PointerDown; }
  /// Last known pointer position.
  Vec2 GetPointerPosition() const { return m_PointerPosition; }
  /// Where the pointer went down in this step (valid when WasPointerPressed).
  Vec2 GetPressPosition() const { return m_PressPosition; }

  /// The key went down in this step. A key-down that arrives while the key
  /// is held (the system's key repeat) is not a press; one after its key-up
  /// is, even within the same step.
  bool WasKeyPressed(Key key) const { return m_KeysPressed.test(Index(key)); }
  bool IsKeyDown(Key key) const { return m_KeysDown.test(Index(key)); }
  bool WasGamepadButtonPressed(GamepadButton button) const { return m_PadPressed.test(Index(button)); }
  /// Any key went down in this step.
  bool WasAnyKeyPressed() const { return m_KeysPressed.any(); }
  /// Any gamepad button went down in this step.
  bool WasAnyGamepadButtonPressed() const { return m_PadPressed.any(); }

  /// A focus change arrived in this step; GetFocus() tells which.
  bool DidFocusChange() const { return m_FocusChangeCount > 0; }
  /// Whether the window has focus at the end of what arrived.
  bool GetFocus() const { return m_HasFocus; }
  /// How many focus changes this step reports (0 to 2): a loss and a regain
  /// that arrived between two steps are both reported, in order, so a game
  /// that pauses on losing focus still sees the loss; a loss, regain and
  /// loss again reports the one loss.
  int GetFocusChangeCount() const { return m_FocusChangeCount; }
  /// The focus after change `index` (0: the first) of this step.
  bool GetFocusChange(int index) const { return m_FocusChanges[static_cast<std::size_t>(index)]; }

 private:
  enum class Kind : std::uint8_t { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, PadDown, PadUp, Focus };
  struct Event {
    Kind kind;
    std::uint8_t code;
    Vec2 position;
  };
  template <class E>
  static std::size_t Index(E e) {
    return static_cast<std::size_t>(e);
  }

  std::vector<Event> m_Queue;
  std::bitset<static_cast<std::size_t>(Key::Count)> m_KeysPressed;
  std::bitset<static_cast<std::size_t>(Key::Count)> m_KeysDown;
  std::bitset<static_cast<std::size_t>(GamepadButton::Count)> m_PadPressed;
  Vec2 m_PointerPosition;
  Vec2 m_PressPosition;
  bool m_PointerPressed = false;
  bool m_PointerReleased = false;
  bool m_PointerDown = false;
  std::array<bool, 2> m_FocusChanges{};
  int m_FocusChangeCount = 0;
  bool m_HasFocus = true;
};

}  // namespace kolva
