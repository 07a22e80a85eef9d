/*
 * Feeds booked input to the engine's Input, one step at a time. Bookings share one list sorted by
 * step, which m_Next splits into delivered actions before it and pending ones from it on. OnStep
 * queues the releases left by its previous call, then moves m_Next over all that is due and keeps
 * each press for the next release.
 */
#include "platform/backend/headless/ScriptedInput.hpp"

#include <algorithm>

#include "platform/engine/Engine.hpp"

namespace kolva {

void ScriptedInput::Add(Action action) {
  // Keep the list sorted by step; actions of one step stay in booking order.
  const auto at = std::upper_bound(m_Actions.begin() + static_cast<std::ptrdiff_t>(m_Next), m_Actions.end(),
                                   action.step, [](std::uint64_t step, const Action& a) { return step < a.step; });
  // The search starts at m_Next, so a late booking cannot land among the delivered ones and shift
  // one of those back into the pending part. With 3, 5, 5 pending, another 5 goes last.
  m_Actions.insert(at, action);
}

void ScriptedInput::AddPointerPress(std::uint64_t step, Vec2 position) {
  Add({step, Kind::Pointer, 0, position});
}
void ScriptedInput::AddPointerDown(std::uint64_t step, Vec2 position) {
  Add({step, Kind::PointerDown, 0, position});
}
void ScriptedInput::AddPointerUp(std::uint64_t step, Vec2 position) {
  Add({step, Kind::PointerUp, 0, position});
}
void ScriptedInput::AddKeyPress(std::uint64_t step, Key key) {
  Add({step, Kind::Key, static_cast<std::uint8_t>(key), {}});
}
void ScriptedInput::AddGamepadPress(std::uint64_t step, GamepadButton button) {
  Add({step, Kind::Pad, static_cast<std::uint8_t>(button), {}});
}
void ScriptedInput::AddFocus(std::uint64_t step, bool hasFocus) {
  Add({step, Kind::Focus, static_cast<std::uint8_t>(hasFocus), {}});
}

void ScriptedInput::OnStep(Engine& engine) {
  Input& input = engine.GetInput();
  // Ups come first, so a key booked for steps 4 and 5 gets down, then up and down again.
  for (const Action& a : m_Releases) {
    switch (a.kind) {
      case Kind::Pointer:
        input.QueuePointerUp(a.position);
        break;
      case Kind::Key:
        input.QueueKeyUp(static_cast<Key>(a.code));
        break;
      case Kind::Pad:
        input.QueueGamepadButtonUp(static_cast<GamepadButton>(a.code));
        break;
      case Kind::PointerDown:
      case Kind::PointerUp:
      case Kind::Focus:
        break;
    }
  }
  m_Releases.clear();
  const std::uint64_t step = engine.GetStepCount();
  while (m_Next < m_Actions.size() && m_Actions[m_Next].step <= step) {
    const Action& a = m_Actions[m_Next++];
    if (a.step < step) {
      continue;  // booked for a step that has passed
    }
    switch (a.kind) {
      case Kind::Pointer:
      case Kind::PointerDown:
        input.QueuePointerDown(a.position);
        break;
      case Kind::PointerUp:
        input.QueuePointerUp(a.position);
        break;
      case Kind::Key:
        input.QueueKeyDown(static_cast<Key>(a.code));
        break;
      case Kind::Pad:
        input.QueueGamepadButtonDown(static_cast<GamepadButton>(a.code));
        break;
      case Kind::Focus:
        input.QueueFocus(a.code != 0);
        break;
    }
    if (a.kind == Kind::Pointer || a.kind == Kind::Key || a.kind == Kind::Pad) {
      m_Releases.push_back(a);
    }
  }
  // Waits for the loop to end, since erasing would invalidate its references into m_Actions.
  DropDelivered();
}

void ScriptedInput::DropDelivered() {
  // Once the delivered ones are at least as many as the rest (and a few),
  // so each action is moved about once and nothing is allocated.
  constexpr std::size_t FEW = 16;
  // With 40 held this erases once 20 are delivered; with 20 held, at 16.
  if (m_Next >= FEW && m_Next >= m_Actions.size() - m_Next) {
    m_Actions.erase(m_Actions.begin(), m_Actions.begin() + static_cast<std::ptrdiff_t>(m_Next));
    m_Next = 0;
  }
}

}  // namespace kolva
