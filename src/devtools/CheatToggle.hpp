#pragma once

#include "platform/scene/Component.hpp"
#include "platform/scene/Handle.hpp"

namespace kolva {

class ComponentRegistry;
class GameObject;

/// Shows and hides the developer panel: F1 on the keyboard, Back on a
/// gamepad. Sits on an object that stays active (the panel's parent), since
/// the hidden panel runs no steps of its own.
class CheatToggle final : public Component {
 public:
  KOLVA_COMPONENT(CheatToggle, Component)

  /// The object shown and hidden (template field "m_Panel").
  void SetPanel(Handle<GameObject> panel) { m_Panel = std::move(panel); }
  GameObject* GetPanel() const { return m_Panel.Get(); }

  /// Flips the panel when F1 or the pad's Back was pressed this step.
  void Update() override;

  /// Registers "CheatToggle".
  static void Register(ComponentRegistry& registry);

 private:
  Handle<GameObject> m_Panel;
};

}  // namespace kolva
