/*
 * Ties a clickable component to a handler found by name on its own object or an ancestor, and to
 * listeners added in code. The search runs at Start, or at the first accepted click if that comes
 * earlier, and its result stays in a handle that later clicks read. Setting another name drops
 * that result and allows a new search. The tint and the selected look are worked out afresh in
 * each LateUpdate from the interactable flag and the event system's state.
 */
#include "platform/ui/Button.hpp"

#include <string>

#include "platform/data/DataNode.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/ui/ButtonHandlers.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiSystem.hpp"

namespace kolva {

namespace {
// Puts each ancestor's name in front, so "Ok" under "Panel" under "Root" gives "Root/Panel/Ok".
std::string PathOf(const GameObject& object) {
  std::string path = object.GetName();
  for (const GameObject* p = object.GetParent(); p != nullptr; p = p->GetParent()) {
    path.insert(0, "/").insert(0, p->GetName());
  }
  return path;
}
}  // namespace

void Button::SetHandlerName(std::string name) {
  m_HandlerName = std::move(name);
  // Click and Start skip Bind for an empty name, so without this reset a cleared button would go
  // on invoking its old handler object.
  m_Handlers.Reset();
  m_BindTried = false;  // bound at Start, or at the next click when started already
}

bool Button::Bind() {
  // Set before the search, so a failed one is neither repeated nor logged again on later clicks.
  m_BindTried = true;
  m_Handlers.Reset();
  if (m_HandlerName.empty()) {
    return false;
  }
  // The nearest object that has the name wins; a ButtonHandlers without it does not end the
  // search.
  for (const GameObject* o = &GetGameObject(); o != nullptr; o = o->GetParent()) {
    for (std::size_t i = 0; i < o->GetComponentCount(); ++i) {
      Component& c = o->GetComponentAt(i);
      if (c.IsA(ButtonHandlers::StaticTypeId())) {
        auto& handlers = static_cast<ButtonHandlers&>(c);
        if (handlers.Has(m_HandlerName)) {
          m_Handlers = Handle<ButtonHandlers>(handlers);
          return true;
        }
      }
    }
  }
  Log::Error("Button '{0}': no handler named '{1}' on its panel; the button does nothing", PathOf(GetGameObject()),
             m_HandlerName);
  return false;
}

void Button::AddClickListener(std::function<void()> listener) {
  m_Listeners.push_back(std::move(listener));
}

void Button::SetTargetGraphic(Graphic* graphic) {
  m_Target = Handle<Graphic>(graphic);
}

// Falls back to a Graphic on the button's own object; the result can still be null, which callers
// must check.
Graphic* Button::GetTarget() const {
  if (Graphic* target = m_Target.Get()) {
    return target;
  }
  return GetGameObject().GetComponent<Graphic>();
}

// False means the click was refused; an accepted click returns true even when no handler or
// listener ran.
bool Button::Click() {
  if (!IsActiveAndEnabled() || !m_Interactable) {
    return false;
  }
  if (!m_BindTried && !m_HandlerName.empty()) {
    Bind();  // clicked before its first Start
  }
  ++m_ClickCount;
  // The handler may destroy this panel; the objects stay readable until the
  // end of the step, so the listeners still run.
  if (const ButtonHandlers* handlers = m_Handlers.Get()) {
    handlers->Invoke(m_HandlerName);
  }
  // Listeners added during this click wait for the next one; the second bound in the loop covers a
  // list that shrinks meanwhile.
  const std::size_t count = m_Listeners.size();
  for (std::size_t i = 0; i < count && i < m_Listeners.size(); ++i) {
    // A copy, because a listener that adds another may reallocate the vector and destroy the
    // function being run.
    const std::function<void()> listener = m_Listeners[i];
    if (listener) {
      listener();
    }
  }
  return true;
}

void Button::Start() {
  if (!m_BindTried && !m_HandlerName.empty()) {
    Bind();
  }
}

void Button::SetSelectedLook(GameObject* object) {
  m_SelectedLook = Handle<GameObject>(object);
}

void Button::LateUpdate() {
  const UiSystem* ui = GetEngine().FindSystem<UiSystem>();
  const EventSystem* events = ui != nullptr ? &ui->GetEventSystem() : nullptr;
  const bool selected = events != nullptr && events->GetSelected() == this;
  if (GameObject* look = m_SelectedLook.Get()) {
    look->SetActive(selected && m_Interactable);
  }
  Graphic* target = GetTarget();
  if (target == nullptr) {
    return;
  }
  Color tint = m_Tints.normal;
  // The first match wins: disabled, pressed, highlighted, selected, then normal. A button both
  // pressed and hovered therefore shows the pressed tint.
  if (!m_Interactable) {
    tint = m_Tints.disabled;
  } else if (events != nullptr) {
    if (events->GetPressed() == this) {
      tint = m_Tints.pressed;
    } else if (events->GetHovered() == this) {
      tint = m_Tints.highlighted;
    } else if (selected) {
      tint = m_Tints.selected;
    }
  }
  target->SetStateTint(tint);
}

// Clears what the last LateUpdate may have left behind, such as a pressed tint or a visible
// selected look.
void Button::OnDisable() {
  if (Graphic* target = GetTarget()) {
    target->SetStateTint(m_Tints.normal);
  }
  if (GameObject* look = m_SelectedLook.Get()) {
    look->SetActive(false);
  }
}

void Button::Register(ComponentRegistry& registry) {
  registry.Register<Button>("Button", [](Button& button, ComponentData& data) {
    const DataNode& json = data.GetNode();
    std::string handler;
    if (json.GetString("handler", handler, Presence::Optional)) {
      button.SetHandlerName(std::move(handler));
    }
    bool interactable = true;
    if (json.GetBool("interactable", interactable, Presence::Optional)) {
      button.SetInteractable(interactable);
    }
    data.GetComponentRef("targetGraphic", button.GetTargetGraphicSlot(), Presence::Optional);
    bool navigable = true;
    if (json.GetBool("navigable", navigable, Presence::Optional)) {
      button.SetNavigable(navigable);
    }
    data.GetObjectRef("selectedLook", button.GetSelectedLookSlot(), Presence::Optional);
    ButtonTints tints = button.GetTints();
    json.GetColor("normalColor", tints.normal, Presence::Optional);
    json.GetColor("highlightedColor", tints.highlighted, Presence::Optional);
    json.GetColor("pressedColor", tints.pressed, Presence::Optional);
    json.GetColor("selectedColor", tints.selected, Presence::Optional);
    json.GetColor("disabledColor", tints.disabled, Presence::Optional);
    button.SetTints(tints);
  });
}

}  // namespace kolva
