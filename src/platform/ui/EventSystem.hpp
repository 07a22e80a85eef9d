#pragma once

#include <vector>

#include "platform/math/Vec2.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/ui/Button.hpp"

namespace kolva {

class GameObject;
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
/// - Enter, or the gamepad's south button, clicks the selected button (Space
///   is the game's jump key and is left to the game); WasSubmitUsed tells the
///   game that this step's south press was a click, not a jump;
/// - the arrow keys and the D-pad move the selection among the navigable
///   buttons of the navigation scope (below); with nothing selected, a move
///   selects the scope's first button;
/// - Escape or the gamepad's east button, and the gamepad's start button,
///   are only noted (WasCancelPressed, WasMenuPressed): what they do is the
///   panels' choice;
/// - elements drawn above a button (a fade image) catch presses meant for it.
///
/// The navigation scope is the panel the keys work in: the last scope pushed
/// that is still alive and shown (a card over the title card, a pause
/// overlay over the HUD); with none, the topmost canvas that has a button.
/// A button belongs to the scope when it lies below it; it can be selected
/// by keys when it is active, enabled, interactable and navigable.
class EventSystem final {
 public:
  /// `ui` owns it and outlives it.
  explicit EventSystem(const UiSystem& ui) : m_Ui(&ui) {}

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

  // --- Keys and the gamepad ---------------------------------------------

  /// Makes `root` the navigation scope until it is removed, destroyed or
  /// hidden (then the scope pushed before it counts again). Pushing a scope
  /// again moves it to the top.
  void PushNavigationScope(GameObject& root);
  /// Takes `root` out of the scopes; nothing if it is not one.
  void RemoveNavigationScope(GameObject& root);
  /// The current navigation scope, or nullptr (valid for the current call).
  GameObject* GetNavigationScope() const;
  /// Selects the first button in tree order under `root` that keys can
  /// select (`root` nullptr: the navigation scope, else the topmost canvas
  /// with one) and returns it; nullptr, leaving the selection, when none.
  Button* SelectFirst(GameObject* root = nullptr);
  /// One step of navigation in `direction`: the selected button may take it
  /// (Button::HandleMove); otherwise the selection goes to the nearest
  /// selectable button that way (none that way: it stays). A selection that
  /// is not in the scope, or none, becomes the scope's first button.
  void Move(MoveDirection direction);
  /// Whether Enter or the gamepad's south button clicked the selected button
  /// in this step.
  bool WasSubmitUsed() const { return m_SubmitUsed; }
  /// Whether Escape or the gamepad's east button went down in this step.
  bool WasCancelPressed() const { return m_CancelPressed; }
  /// Whether the gamepad's start button went down in this step.
  bool WasMenuPressed() const { return m_MenuPressed; }

  /// Handles this step's input. UiSystem only.
  void Process(const Input& input, UiSystem& ui);

 private:
  Handle<Button> m_Selected;
  Handle<Button> m_Pressed;
  Handle<Button> m_Hovered;
  /// Buttons keys may select under `root`, in tree order, into m_Candidates.
  void CollectCandidates(GameObject& root);
  /// The scope's candidates (the navigation scope, else the topmost canvas with any).
  void CollectScopeCandidates();

  Vec2 m_LastPointer{-1.0f, -1.0f};
  bool m_PressOverUi = false;
  bool m_SubmitUsed = false;
  bool m_CancelPressed = false;
  bool m_MenuPressed = false;
  std::vector<Handle<GameObject>> m_Scopes;
  std::vector<Button*> m_Candidates;  // reused; filled on a key press only
  const UiSystem* m_Ui;
};

}  // namespace kolva
