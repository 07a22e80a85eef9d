/*
 * Provides small components for the template tests, together with the readers that fill their
 * fields from template data. A test calls RegisterTestComponents before it loads templates; for
 * each component built, the reader registered under its type name then runs, and it does so before
 * Awake. Probe and Mover write their hook calls to one shared list, from which tests read the
 * order.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/math/Color.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/scene/templates/TemplateRef.hpp"

namespace kolva::testing {

/// Where test components write their hook calls ("label.Awake").
inline std::vector<std::string>& HookLog() {
  // A static in an inline function is one object for the whole program, so every source file sees
  // the same log. It also outlives each test, which must clear it.
  static std::vector<std::string> log;
  return log;
}

class Probe final : public Component {
  KOLVA_COMPONENT(Probe, Component)
 public:
  // Lets a test tell several probes apart; the reader sets it before Awake uses it.
  std::string label = "probe";
  void Awake() override { HookLog().push_back(label + ".Awake"); }
  void OnEnable() override { HookLog().push_back(label + ".OnEnable"); }
};

class Sprite final : public Component {
  KOLVA_COMPONENT(Sprite, Component)
 public:
  Color m_Color;
};

class Animator : public Component {
  KOLVA_COMPONENT(Animator, Component)
 public:
  float m_Rate = 1.0f;
};

class Mover final : public Component {
  KOLVA_COMPONENT(Mover, Component)
 public:
  float m_Speed = 1.0f;
  Handle<Animator> m_Animator;
  Handle<GameObject> m_Visual;
  TemplateRef m_Prefab;
  /// Read from an array of references (sized before binding).
  std::vector<Handle<Animator>> m_Trail;
  bool animatorBoundAtAwake = false;
  void Awake() override {
    // Tests the handle at this moment, which keeps proof that binding came before Awake.
    animatorBoundAtAwake = static_cast<bool>(m_Animator);
    HookLog().push_back(GetGameObject().GetName() + ".Mover.Awake");
  }
};

/// The registration a module would write for its own components.
inline void RegisterTestComponents(ComponentRegistry& registry) {
  // The order of these calls is also the order in which an error message lists the known types.
  registry.Register<Probe>(
      "Probe", [](Probe& c, ComponentData& data) { data.GetNode().GetString("label", c.label, Presence::Optional); });
  registry.Register<Sprite>("Sprite", [](Sprite& c, ComponentData& data) {
    data.GetNode().GetColor("m_Color", c.m_Color, Presence::Optional);
  });
  registry.Register<Animator>("Animator", [](Animator& c, ComponentData& data) {
    data.GetNode().GetFloat("m_Rate", c.m_Rate, Presence::Optional);
  });
  registry.Register<Mover>("Mover", [](Mover& c, ComponentData& data) {
    data.GetNode().GetFloat("m_Speed", c.m_Speed, Presence::Optional);
    // Without Presence::Optional the field is required, so a Mover that lacks it makes its
    // template invalid.
    data.GetComponentRef("m_Animator", c.m_Animator);
    data.GetObjectRef("m_Visual", c.m_Visual, Presence::Optional);
    data.GetTemplateRef("m_Prefab", c.m_Prefab, Presence::Optional);
    DataNode trail;
    if (data.GetNode().GetArray("m_Trail", trail, Presence::Optional)) {
      // Sized once, before references to its elements are handed out; growing the vector later
      // could move them and leave those references dangling. An empty array leaves it empty.
      c.m_Trail.resize(trail.Size());
      for (std::size_t i = 0; i < trail.Size(); ++i) {
        data.ReadComponentRef(trail.At(i), c.m_Trail[i]);
      }
    }
  });
}

}  // namespace kolva::testing
