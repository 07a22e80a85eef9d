#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/math/Color.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Handle.hpp"

namespace kolva {

class ButtonHandlers;
class Graphic;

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
/// tinted by state after every step.
class Button final : public Component {
  KOLVA_COMPONENT(Button, Component)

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
  int m_ClickCount = 0;
};

}  // namespace kolva
