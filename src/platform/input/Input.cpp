#include "platform/input/Input.hpp"

namespace kolva {

namespace {
// Enough for a burst of events between two steps; the queue only grows past
// it on extreme input and keeps its capacity afterwards.
constexpr std::size_t QUEUE_RESERVE = 64;
}  // namespace

Input::Input() {
  m_Queue.reserve(QUEUE_RESERVE);
}

void Input::QueuePointerDown(Vec2 position) {
  m_Queue.push_back({Kind::PointerDown, 0, position});
}
void Input::QueuePointerUp(Vec2 position) {
  m_Queue.push_back({Kind::PointerUp, 0, position});
}
void Input::QueuePointerMove(Vec2 position) {
  m_Queue.push_back({Kind::PointerMove, 0, position});
}
void Input::QueueKeyDown(Key key) {
  m_Queue.push_back({Kind::KeyDown, static_cast<std::uint8_t>(key), {}});
}
void Input::QueueKeyUp(Key key) {
  m_Queue.push_back({Kind::KeyUp, static_cast<std::uint8_t>(key), {}});
}
void Input::QueueGamepadButtonDown(GamepadButton button) {
  m_Queue.push_back({Kind::PadDown, static_cast<std::uint8_t>(button), {}});
}
void Input::QueueGamepadButtonUp(GamepadButton button) {
  m_Queue.push_back({Kind::PadUp, static_cast<std::uint8_t>(button), {}});
}
void Input::QueueFocus(bool hasFocus) {
  m_Queue.push_back({Kind::Focus, static_cast<std::uint8_t>(hasFocus), {}});
}

void Input::BeginStep() {
  m_KeysPressed.reset();
  m_PadPressed.reset();
  m_PointerPressed = false;
  m_PointerReleased = false;
  m_FocusChangeCount = 0;
  const bool focusBefore = m_HasFocus;
  for (const Event& e : m_Queue) {
    switch (e.kind) {
      case Kind::PointerDown:
        m_PointerPressed = true;
        m_PointerDown = true;
        m_PointerPosition = e.position;
        m_PressPosition = e.position;
        break;
      case Kind::PointerUp:
        m_PointerReleased = true;
        m_PointerDown = false;
        m_PointerPosition = e.position;
        break;
      case Kind::PointerMove:
        m_PointerPosition = e.position;
        break;
      case Kind::KeyDown:
        // A key that goes down again while held is the system's key repeat,
        // not a press.
        if (e.code < m_KeysDown.size() && !m_KeysDown.test(e.code)) {
          m_KeysPressed.set(e.code);
          m_KeysDown.set(e.code);
        }
        break;
      case Kind::KeyUp:
        if (e.code < m_KeysDown.size()) {
          m_KeysDown.reset(e.code);
        }
        break;
      case Kind::PadDown:
        if (e.code < m_PadPressed.size()) {
          m_PadPressed.set(e.code);
        }
        break;
      case Kind::PadUp:
        break;
      case Kind::Focus:
        if ((e.code != 0) != m_HasFocus && m_FocusChangeCount == 0) {
          m_FocusChanges[0] = e.code != 0;
          m_FocusChangeCount = 1;
        }
        m_HasFocus = e.code != 0;
        break;
    }
  }
  m_Queue.clear();
  // The first change, then where it ended when that is back where it began
  // (lost and regained): the changes alternate, so these two say it all.
  if (m_FocusChangeCount == 1 && m_HasFocus == focusBefore) {
    m_FocusChanges[1] = m_HasFocus;
    m_FocusChangeCount = 2;
  }
}

}  // namespace kolva
