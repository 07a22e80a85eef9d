#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/math/Color.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Handle.hpp"

namespace kolva {

class ButtonHandlers;
class ComponentRegistry;
class GameObject;
class Graphic;

/// A step of keyboard or gamepad navigation (arrow keys, the D-pad).
enum class MoveDirection : unsigned char { Up, Down, Left, Right };

/// Tints a button multiplies its target graphic's colour with, by state.
struct ButtonTints final {
  Color normal = Color::White();
  Color highlighted{0.92f, 0.92f, 0.92f, 1.0f};  ///< pointer over it
  Color pressed{0.75f, 0.75f, 0.75f, 1.0f};      ///< held down
  Color selected{0.96f, 0.96f, 0.96f, 1.0f};     ///< the selected control
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};     ///< not interactable
};

/// A clickable UI control. A click (press and release on it) calls the
/// handler named by GetHandlerName() in the nearest ButtonHandlers up the
/// tree, then the listeners added in code. The UiSystem's event handling
/// decides what was clicked; a press on a button also selects it.
///
/// The look: the target graphic (the Graphic on this object unless set) is
/// tinted by state after every step, and the selected-look object (if any)
/// is shown exactly while the button is the selected one.
///
/// Navigation (EventSystem): arrows and the D-pad move the selection among
/// the navigable buttons; a button may take some moves itself (a value row
/// that steps its value on left and right).
class Button final : public Component {
  KOLVA_COMPONENT(Button, Component)

  /// Registers "Button" for templates: "handler" (a name of the panel's
  /// ButtonHandlers), "interactable", "targetGraphic" (a reference),
  /// "navigable" (reached by arrows and the D-pad, default true),
  /// "selectedLook" (an object shown while the button is selected),
  /// "normalColor", "highlightedColor", "pressedColor", "selectedColor",
  /// "disabledColor"; every field optional.
  static void Register(ComponentRegistry& registry);

  /// The name of the handler to call, as authored ("OnPauseClicked").
  const std::string& GetHandlerName() const { return m_HandlerName; }
  /// Sets the name; it is bound at Start (or at the next click when started
  /// already). Touches nothing else, so template readers may call it.
  void SetHandlerName(std::string name);
  /// Finds the handler's ButtonHandlers. Logs an error naming the button and
  /// the handler when none has it; the button then only calls its listeners.
  /// Returns whether it is bound. Called at Start; call again after adding
  /// handlers later.
  bool Bind();
  bool IsBound() const { return static_cast<bool>(m_Handlers); }

  /// Adds a listener called on every click, after the named handler.
  void AddClickListener(std::function<void()> listener);
  void RemoveAllClickListeners() { m_Listeners.clear(); }

  /// A button that is not interactable ignores presses and looks disabled.
  bool IsInteractable() const { return m_Interactable; }
  void SetInteractable(bool interactable) { m_Interactable = interactable; }

  const ButtonTints& GetTints() const { return m_Tints; }
  void SetTints(const ButtonTints& tints) { m_Tints = tints; }
  /// The graphic that shows the look; nullptr: the one on this object.
  void SetTargetGraphic(Graphic* graphic);
  /// The handle behind SetTargetGraphic, for template readers that bind it.
  Handle<Graphic>& GetTargetGraphicSlot() { return m_Target; }

  /// Whether arrows and the D-pad can select it (default true; false for a
  /// control that only the pointer reaches, like a row's small arrows).
  bool IsNavigable() const { return m_Navigable; }
  void SetNavigable(bool navigable) { m_Navigable = navigable; }
  /// Takes a navigation move while the button is selected: returns true when
  /// it used the move (the selection then stays); empty: never.
  using MoveHandler = std::function<bool(MoveDirection)>;
  void SetMoveHandler(MoveHandler handler) { m_MoveHandler = std::move(handler); }
  /// Offers `direction` to the move handler; true when it used it.
  bool HandleMove(MoveDirection direction) const { return m_MoveHandler && m_MoveHandler(direction); }

  /// An object shown while the button is selected and hidden otherwise (a
  /// glow around it): the selection stays visible on any colour.
  void SetSelectedLook(GameObject* object);
  /// The handle behind SetSelectedLook, for template readers.
  Handle<GameObject>& GetSelectedLookSlot() { return m_SelectedLook; }

  /// Clicks the button: handler, then listeners. Ignored unless it is active,
  /// enabled and interactable. Returns whether it ran.
  bool Click();

  /// Times Click ran (tests).
  int GetClickCount() const { return m_ClickCount; }

  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  Graphic* GetTarget() const;

  std::string m_HandlerName;
  Handle<ButtonHandlers> m_Handlers;
  bool m_BindTried = false;
  std::vector<std::function<void()>> m_Listeners;
  bool m_Interactable = true;
  ButtonTints m_Tints;
  Handle<Graphic> m_Target;
  bool m_Navigable = true;
  MoveHandler m_MoveHandler;
  Handle<GameObject> m_SelectedLook;
  int m_ClickCount = 0;
};

}  // namespace kolva
