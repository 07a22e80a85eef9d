/*
 * Polls the input on each update and flips the panel's own active flag, so the key works in both
 * directions.
 */
#include "devtools/CheatToggle.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"

namespace kolva {

void CheatToggle::Register(ComponentRegistry& registry) {
  registry.Register<CheatToggle>(
      "CheatToggle", [](CheatToggle& toggle, ComponentData& data) { data.GetObjectRef("m_Panel", toggle.m_Panel); });
}

void CheatToggle::Update() {
  const Input& input = GetEngine().GetInput();
  GameObject* panel = m_Panel.Get();
  // A missing panel is ignored. Both inputs share one test, so pressing them in the same step
  // flips the panel once.
  if (panel != nullptr && (input.WasKeyPressed(Key::F1) || input.WasGamepadButtonPressed(GamepadButton::Back))) {
    panel->SetActive(!panel->IsActiveSelf());
  }
}

}  // namespace kolva
