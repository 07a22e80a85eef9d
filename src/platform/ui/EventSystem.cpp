/*
 * Turns one step's pointer, key and gamepad state into clicks, a hovered button and a selected
 * one. Process handles the press first, then the release, the hover, the moves and last the
 * submit, so an arrow key and Enter in the same step click the newly selected button. Move and
 * SelectFirst share m_Candidates, a list of raw pointers that is refilled before each use. The
 * pressed, hovered and selected buttons outlast a step and are therefore kept in handles.
 */
#include "platform/ui/EventSystem.hpp"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiSystem.hpp"

namespace kolva {

namespace {
/// The button the hit object belongs to (itself or its nearest ancestor), or nullptr.
Button* ButtonOf(GameObject* hit) {
  return hit != nullptr ? hit->GetComponentInParent<Button>() : nullptr;
}

// The test for keys and gamepad; a pointer press in Process does not ask for IsNavigable, so a
// button can be clickable and still be skipped by the arrows.
bool Selectable(const Button& button) {
  return button.IsActiveAndEnabled() && button.IsInteractable() && button.IsNavigable();
}

/// Centre of the button's rectangle in screen pixels (y down), comparable
/// across canvases of different scales.
Vec2 ScreenCentre(const Button& button) {
  const auto* rect = button.GetGameObject().GetComponent<RectTransform>();
  const Canvas* canvas = rect != nullptr ? rect->FindCanvas() : nullptr;
  if (canvas == nullptr) {
    return {};
  }
  const RectF screen = canvas->ToScreen(rect->GetRect());
  return {screen.x + screen.w * 0.5f, screen.y + screen.h * 0.5f};
}

/// How far `to` lies in `direction` from `from` (screen pixels, y down), and
/// how far off that line.
void Offsets(Vec2 from, Vec2 to, MoveDirection direction, float& along, float& across) {
  // A negative `along` means that `to` lies the opposite way. From (100, 100) to (130, 300), Down
  // gives along 200 and across 30, while Up gives along -200.
  const Vec2 d{to.x - from.x, to.y - from.y};
  switch (direction) {
    case MoveDirection::Right:
      along = d.x;
      across = std::fabs(d.y);
      break;
    case MoveDirection::Left:
      along = -d.x;
      across = std::fabs(d.y);
      break;
    case MoveDirection::Down:
      along = d.y;
      across = std::fabs(d.x);
      break;
    case MoveDirection::Up:
      along = -d.y;
      across = std::fabs(d.x);
      break;
  }
}
}  // namespace

void EventSystem::SetSelected(Button* button) {
  m_Selected = Handle<Button>(button);
}

void EventSystem::PushNavigationScope(GameObject& root) {
  RemoveNavigationScope(root);
  m_Scopes.emplace_back(&root);
}

void EventSystem::RemoveNavigationScope(GameObject& root) {
  const Handle<GameObject> handle(&root);
  // Empty handles go in the same pass, so scopes whose objects are gone do not pile up.
  std::erase_if(m_Scopes, [&handle](const Handle<GameObject>& scope) { return scope == handle || !scope; });
}

GameObject* EventSystem::GetNavigationScope() const {
  // A hidden scope is passed over but stays in the list, so it counts again at its old place once
  // it is shown.
  for (auto it = m_Scopes.rbegin(); it != m_Scopes.rend(); ++it) {
    GameObject* scope = it->Get();
    if (scope != nullptr && scope->IsActiveInHierarchy()) {
      return scope;
    }
  }
  return nullptr;
}

void EventSystem::CollectCandidates(GameObject& root) {
  if (!root.IsActiveInHierarchy()) {
    return;
  }
  // A button is added before its descendants, which makes the front of the list the first in tree
  // order. One that fails the test does not stop the search below it.
  if (Button* button = root.GetComponent<Button>(); button != nullptr && Selectable(*button)) {
    m_Candidates.push_back(button);
  }
  for (GameObject* child : root.GetChildren()) {
    CollectCandidates(*child);
  }
}

void EventSystem::CollectScopeCandidates() {
  m_Candidates.clear();
  if (GameObject* scope = GetNavigationScope()) {
    // The scope is final even when it yields nothing: the canvases are not tried then, so keys
    // cannot select a button outside it.
    CollectCandidates(*scope);
    return;
  }
  const std::vector<Canvas*>& canvases = m_Ui->GetCanvases();
  // Walks the canvases from the back of the list; one without a selectable button leaves
  // m_Candidates empty and lets the next be tried.
  for (auto it = canvases.rbegin(); it != canvases.rend() && m_Candidates.empty(); ++it) {
    if ((*it)->IsActiveAndEnabled()) {
      CollectCandidates((*it)->GetGameObject());
    }
  }
}

Button* EventSystem::SelectFirst(GameObject* root) {
  m_Candidates.clear();
  if (root != nullptr) {
    CollectCandidates(*root);
  } else {
    CollectScopeCandidates();
  }
  if (m_Candidates.empty()) {
    return nullptr;
  }
  m_Selected = Handle<Button>(m_Candidates.front());
  return m_Candidates.front();
}

void EventSystem::Move(MoveDirection direction) {
  CollectScopeCandidates();
  Button* current = m_Selected.Get();
  // The membership test also catches a button that was disabled or hidden after it was selected.
  // The move is then spent on selecting the first candidate, not on stepping from it.
  if (current == nullptr || std::find(m_Candidates.begin(), m_Candidates.end(), current) == m_Candidates.end()) {
    if (!m_Candidates.empty()) {
      m_Selected = Handle<Button>(m_Candidates.front());
    }
    return;
  }
  if (current->HandleMove(direction)) {
    return;
  }
  // The nearest button that way, off-line distance counting double, so a
  // column of rows moves row by row and a row of buttons button by button.
  const Vec2 from = ScreenCentre(*current);
  Button* best = nullptr;
  float bestScore = 0.0f;
  for (Button* candidate : m_Candidates) {
    if (candidate == current) {
      continue;
    }
    float along = 0.0f;
    float across = 0.0f;
    Offsets(from, ScreenCentre(*candidate), direction, along, across);
    // At least one pixel of progress is required, which rules out buttons behind or level with the
    // current one.
    if (along < 1.0f) {
      continue;
    }
    // Moving down, a button 100 below and 60 aside scores 220 and loses to one 200 below in a
    // straight line, which scores 200. On equal scores the earlier one in tree order stays.
    const float score = along + 2.0f * across;
    if (best == nullptr || score < bestScore) {
      best = candidate;
      bestScore = score;
    }
  }
  if (best != nullptr) {
    m_Selected = Handle<Button>(best);
  }
}

void EventSystem::Process(const Input& input, UiSystem& ui) {
  m_PressOverUi = false;
  m_SubmitUsed = false;
  const Vec2 pointer = input.GetPointerPosition();
  if (input.WasPointerPressed()) {
    // The press is tested where it went down, as the pointer may have moved on since.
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
  // Coming after the press, this also completes a click whose press and release fall in the same
  // step.
  if (input.WasPointerReleased()) {
    Button* pressed = m_Pressed.Get();
    // Cleared before Click, so GetPressed is already nullptr while the click runs, and a release
    // elsewhere drops the press.
    m_Pressed.Reset();
    if (pressed != nullptr && ButtonOf(ui.Raycast(pointer)) == pressed) {
      pressed->Click();
    }
  }
  // A resting pointer costs no raycast. Press and release force a new one, because a click may
  // change what lies under a pointer that has not moved.
  if (pointer != m_LastPointer || input.WasPointerPressed() || input.WasPointerReleased()) {
    m_LastPointer = pointer;
    Button* over = ButtonOf(ui.Raycast(pointer));
    m_Hovered = Handle<Button>(over != nullptr && over->IsInteractable() ? over : nullptr);
  }
  struct Binding {
    Key key;
    GamepadButton pad;
    MoveDirection direction;
  };
  static constexpr Binding MOVES[] = {
      {Key::Up, GamepadButton::DpadUp, MoveDirection::Up},
      {Key::Down, GamepadButton::DpadDown, MoveDirection::Down},
      {Key::Left, GamepadButton::DpadLeft, MoveDirection::Left},
      {Key::Right, GamepadButton::DpadRight, MoveDirection::Right},
  };
  for (const Binding& move : MOVES) {
    // Key and D-pad for the same direction count as one move; different directions in one step are
    // carried out in table order.
    if (input.WasKeyPressed(move.key) || input.WasGamepadButtonPressed(move.pad)) {
      Move(move.direction);
    }
  }
  if (input.WasKeyPressed(Key::Enter) || input.WasGamepadButtonPressed(GamepadButton::South)) {
    if (Button* selected = m_Selected.Get()) {
      // The flag takes Click's result, not the mere key press, so it stays false when Click
      // returns false.
      m_SubmitUsed = selected->Click();
    }
  }
  m_CancelPressed = input.WasKeyPressed(Key::Escape) || input.WasGamepadButtonPressed(GamepadButton::East);
  m_MenuPressed = input.WasGamepadButtonPressed(GamepadButton::Start);
}

}  // namespace kolva
