/*
 * Reduces a step's pointer, keyboard and gamepad input to one yes or no, lets an installed
 * AJumpPresses replace that answer, and turns a yes into Player::TryJump. IsJumpPress is static
 * and works from its arguments alone. LateUpdate supplies those and does the rest.
 */
#include "player/InputManager.hpp"

#include "core/Game.hpp"
#include "core/PrefabDatabase.hpp"
#include "platform/data/DataNode.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/UiSystem.hpp"
#include "player/AJumpPresses.hpp"
#include "player/Player.hpp"

namespace kolva {

bool InputManager::IsJumpPress(const Input& input, const EventSystem* events) {
  // A pointer press on a button selects it (anywhere else clears the
  // selection), so a selection after the press means it was the button's.
  if (input.WasPointerPressed() && (events == nullptr || events->GetSelected() == nullptr)) {
    return true;
  }
  if (input.WasKeyPressed(Key::Space)) {
    return true;
  }
  return input.WasGamepadButtonPressed(GamepadButton::South) && (events == nullptr || !events->WasSubmitUsed());
}

void InputManager::LateUpdate() {
  const UiSystem* ui = GetEngine().FindSystem<UiSystem>();
  bool pressed = IsJumpPress(GetEngine().GetInput(), ui != nullptr ? &ui->GetEventSystem() : nullptr);
  if (m_Presses != nullptr) {
    // Asked even when nothing was pressed, so that it can supply a press of its own as well as
    // hold one back.
    pressed = m_Presses->Press(pressed);
  }
  if (!pressed) {
    return;
  }
  // Game::Player() reads through the game's root, so the instance is checked first.
  if (Game::Instance() == nullptr) {
    return;
  }
  if (Player* player = Game::Player()) {
    player->TryJump();
  }
}

void InputManager::Register(ComponentRegistry& registry) {
  registry.Register<InputManager>("InputManager");
}

}  // namespace kolva
