#pragma once

#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/ObjectHandle.hpp"
#include "platform/scene/Transform.hpp"

namespace kolva {

class Scene;

/// A node of the scene: name, tag, active flag, a Transform, components and
/// children in sibling order. Created and owned by the Scene (never by the
/// caller); its components are owned by it. Refer to one across steps with
/// its ObjectHandle or a Handle<GameObject>.
class GameObject final {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& GetName() const { return m_Name; }
  void SetName(std::string name) { m_Name = std::move(name); }
  const std::string& GetTag() const { return m_Tag; }
  void SetTag(std::string tag) { m_Tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return m_Tag == tag; }

  /// The object's own active flag.
  bool IsActiveSelf() const { return m_ActiveSelf; }
  /// Active itself and every ancestor active.
  bool IsActiveInHierarchy() const { return m_ActiveInHierarchy; }
  /// Sets the own flag; components whose active-and-enabled state changes get
  /// OnEnable / OnDisable at once (routines stop on disable).
  void SetActive(bool active);

  /// True from the Destroy call until the object is freed at the end of the step.
  bool IsDestroyed() const { return m_PendingDestroy; }

  Transform& GetTransform() { return m_Transform; }
  const Transform& GetTransform() const { return m_Transform; }
  Scene& GetScene() const { return *m_Scene; }
  ObjectHandle GetHandle() const { return m_Handle; }

  /// Parent, or nullptr for a root object.
  GameObject* GetParent() const { return m_Parent; }
  /// Moves the object under `parent` (nullptr: to the root), as last sibling.
  /// With `keepWorldPosition` the world position is kept, else the local one.
  /// Refused (with an assert in debug builds) when `parent` is this object or
  /// one of its descendants. Moved under an object being destroyed, it is
  /// destroyed with it; moved out of one, it stays destroyed.
  void SetParent(GameObject* parent, bool keepWorldPosition = false);

  /// Children in sibling order; pointers valid for the current call only.
  const std::vector<GameObject*>& GetChildren() const { return m_Children; }
  std::size_t GetChildCount() const { return m_Children.size(); }
  GameObject* GetChild(std::size_t index) const { return index < m_Children.size() ? m_Children[index] : nullptr; }
  /// Finds a descendant by a path of names separated by '/' ("Panel/Title").
  GameObject* FindChild(std::string_view path) const;

  int GetSiblingIndex() const;
  /// Moves the object within its parent's children (clamped to the range).
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingCount()) - 1); }

  /// Creates a component of type T on this object. It is awoken and enabled
  /// at once (inside a template build: when the build completes).
  template <class T, class... Args>
  T& AddComponent(Args&&... args);

  /// The first component that is a T (or derives from it), or nullptr.
  template <class T>
  T* GetComponent() const;
  /// Appends every component that is a T to `out`.
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  /// GetComponent on this object, then its descendants depth-first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  /// The first component that is a T on this object or an ancestor.
  template <class T>
  T* GetComponentInParent() const;

  std::size_t GetComponentCount() const { return m_Components.size(); }
  Component& GetComponentAt(std::size_t index) const { return *m_Components[index]; }

 private:
  friend class Scene;
  GameObject(Scene& scene, ObjectHandle handle, std::string name);

  Component* FindComponent(ComponentTypeId id) const;
  /// `updates`: the component's class declares a Start, Update or LateUpdate
  /// of its own (the update pass must visit it); `lateUpdates`: a LateUpdate.
  Component& Attach(std::unique_ptr<Component> component, bool updates, bool lateUpdates);
  /// Whether class T (or a base between it and Component) declares Start,
  /// Update or LateUpdate. One the checks cannot see (a private override)
  /// counts.
  template <class T>
  static constexpr bool DeclaresUpdate() {
    bool declares = DeclaresLateUpdate<T>();
    if constexpr (requires { &T::Start; }) {
      declares = declares || !std::is_same_v<decltype(&T::Start), void (Component::*)()>;
    } else {
      declares = true;
    }
    if constexpr (requires { &T::Update; }) {
      declares = declares || !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    } else {
      declares = true;
    }
    return declares;
  }
  /// Whether class T (or a base between it and Component) declares
  /// LateUpdate. One the check cannot see (a private override) counts.
  template <class T>
  static constexpr bool DeclaresLateUpdate() {
    if constexpr (requires { &T::LateUpdate; }) {
      return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    } else {
      return true;
    }
  }
  std::size_t SiblingCount() const;
  void UpdateHierarchyActive(bool parentActive);

  Scene* m_Scene;
  ObjectHandle m_Handle;
  std::string m_Name;
  std::string m_Tag = "Untagged";
  Transform m_Transform;
  GameObject* m_Parent = nullptr;
  std::vector<GameObject*> m_Children;
  std::vector<std::unique_ptr<Component>> m_Components;
  bool m_ActiveSelf = true;
  bool m_ActiveInHierarchy = true;
  bool m_PendingDestroy = false;
  bool m_TornDown = false;       // OnDisable/OnDestroy already ran in a flush
  bool m_BornThisStep = true;    // joins Update from the step after its creation
  bool m_HasUpdate = false;      // a component declares Start, Update or LateUpdate: the update pass visits it
  bool m_HasLateUpdate = false;  // a component declares LateUpdate: the late pass visits it
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
  static_assert(std::is_same_v<typename T::SelfType, T>, "the component class lacks KOLVA_COMPONENT(Class, Base)");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *component;
  Attach(std::move(component), DeclaresUpdate<T>(), DeclaresLateUpdate<T>());
  return ref;
}

template <class T>
T* GameObject::GetComponent() const {
  return static_cast<T*>(FindComponent(T::StaticTypeId()));
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
  const ComponentTypeId id = T::StaticTypeId();
  for (const auto& c : m_Components) {
    if (c->IsA(id)) {
      out.push_back(static_cast<T*>(c.get()));
    }
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !m_ActiveInHierarchy) {
    return nullptr;
  }
  if (T* own = GetComponent<T>()) {
    return own;
  }
  for (const GameObject* child : m_Children) {
    if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
      return found;
    }
  }
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o != nullptr; o = o->m_Parent) {
    if (T* found = o->GetComponent<T>()) {
      return found;
    }
  }
  return nullptr;
}

}  // namespace kolva
