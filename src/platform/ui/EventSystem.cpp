#include "platform/ui/EventSystem.hpp"

#include "platform/input/Input.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/UiSystem.hpp"

namespace kolva {

namespace {
/// The button the hit object belongs to (itself or its nearest ancestor), or nullptr.
Button* ButtonOf(GameObject* hit) {
  return hit != nullptr ? hit->GetComponentInParent<Button>() : nullptr;
}
}  // namespace

void EventSystem::SetSelected(Button* button) {
  m_Selected = Handle<Button>(button);
}

void EventSystem::Process(const Input& input, UiSystem& ui) {
  m_PressOverUi = false;
  const Vec2 pointer = input.GetPointerPosition();
  if (input.WasPointerPressed()) {
    GameObject* hit = ui.Raycast(input.GetPressPosition());
    m_PressOverUi = hit != nullptr;
    Button* button = ButtonOf(hit);
    if (button != nullptr && button->IsActiveAndEnabled() && button->IsInteractable()) {
      m_Pressed = Handle<Button>(button);
      m_Selected = Handle<Button>(button);
    } else {
      m_Pressed.Reset();
      m_Selected.Reset();
    }
  }
  if (input.WasPointerReleased()) {
    Button* pressed = m_Pressed.Get();
    m_Pressed.Reset();
    if (pressed != nullptr && ButtonOf(ui.Raycast(pointer)) == pressed) {
      pressed->Click();
    }
  }
  if (pointer != m_LastPointer || input.WasPointerPressed() || input.WasPointerReleased()) {
    m_LastPointer = pointer;
    Button* over = ButtonOf(ui.Raycast(pointer));
    m_Hovered = Handle<Button>(over != nullptr && over->IsInteractable() ? over : nullptr);
  }
  if (input.WasKeyPressed(Key::Enter)) {
    if (Button* selected = m_Selected.Get()) {
      selected->Click();
    }
  }
}

}  // namespace kolva
