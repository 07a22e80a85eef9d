#pragma once

#include "platform/math/Vec2.hpp"
#include "platform/scene/Handle.hpp"

namespace kolva {

class Button;
class Input;
class UiSystem;

/// Turns the pointer and keys of each step into button presses, clicks and
/// the selection. Owned by the UiSystem, which runs it once per step.
///
/// Rules:
/// - a press on a button (the topmost UI element under the pointer, or its
///   nearest ancestor with a Button) presses and selects it; a press anywhere
///   else, on other UI or on the world, clears the selection;
/// - the press becomes a click when the pointer is released over the same
///   button;
/// - Enter clicks the selected button (Space is the game's jump key and is
///   left to the game);
/// - elements drawn above a button (a fade image) catch presses meant for it.
class EventSystem final {
 public:
  /// The selected control, or nullptr (also once it is destroyed).
  Button* GetSelected() const { return m_Selected.Get(); }
  /// Selects `button` (nullptr: nothing).
  void SetSelected(Button* button);
  void ClearSelection() { m_Selected.Reset(); }
  /// The button held down by the pointer, or nullptr.
  Button* GetPressed() const { return m_Pressed.Get(); }
  /// The button under the pointer, or nullptr.
  Button* GetHovered() const { return m_Hovered.Get(); }

  /// Whether this step's pointer press landed on UI (a raycast target or a
  /// button): game code that reacts to any press can skip such presses.
  bool WasPressOverUi() const { return m_PressOverUi; }

  /// Handles this step's input. UiSystem only.
  void Process(const Input& input, UiSystem& ui);

 private:
  Handle<Button> m_Selected;
  Handle<Button> m_Pressed;
  Handle<Button> m_Hovered;
  Vec2 m_LastPointer{-1.0f, -1.0f};
  bool m_PressOverUi = false;
};

}  // namespace kolva
