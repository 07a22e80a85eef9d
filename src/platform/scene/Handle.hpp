#pragma once

#include "platform/scene/ObjectHandle.hpp"
#include "platform/scene/Scene.hpp"

namespace kolva {

class GameObject;

/// A generation-checked reference to a component (or an object, with
/// T = GameObject). Get() yields nullptr once the owning object has been
/// destroyed. Keep these, never raw pointers, across steps.
template <class T>
class Handle final {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  /// From a live component or object; its object must be in a scene.
  Handle(T* target);                      // NOLINT(google-explicit-constructor)
  Handle(T& target) : Handle(&target) {}  // NOLINT(google-explicit-constructor)

  /// The target, or nullptr when it is gone or the handle is empty.
  T* Get() const;
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& o) const { return m_Object == o.m_Object && m_Target == o.m_Target; }

  ObjectHandle GetObjectHandle() const { return m_Object; }
  void Reset() { *this = Handle(); }

 private:
  Scene* m_Scene = nullptr;
  ObjectHandle m_Object;
  T* m_Target = nullptr;
};

}  // namespace kolva

#include "platform/scene/GameObject.hpp"

namespace kolva {

template <class T>
Handle<T>::Handle(T* target) {
  if (target == nullptr) {
    return;
  }
  if constexpr (std::is_same_v<T, GameObject>) {
    m_Scene = &target->GetScene();
    m_Object = target->GetHandle();
  } else {
    m_Scene = &target->GetGameObject().GetScene();
    m_Object = target->GetGameObject().GetHandle();
  }
  m_Target = target;
}

template <class T>
T* Handle<T>::Get() const {
  if (m_Scene == nullptr || m_Scene->Resolve(m_Object) == nullptr) {
    return nullptr;
  }
  return m_Target;
}

}  // namespace kolva
