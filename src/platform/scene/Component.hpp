#pragma once

#include <cstdint>

#include "platform/routine/Routine.hpp"
#include "platform/routine/RoutineHandle.hpp"
#include "platform/scene/ComponentType.hpp"

namespace kolva {

class Engine;
class GameObject;
class Scene;
class Transform;

/// Base of every behaviour attached to a GameObject. The object owns its
/// components; a component lives exactly as long as its object.
///
/// Hooks, called by the scene on the main thread:
/// - Awake: once, right after the component is added (for a template, after
///   the whole tree is built and its references resolved; on an inactive
///   object, at its first activation; never on an object destroyed first);
/// - OnEnable / OnDisable: whenever the component becomes active and enabled
///   in the hierarchy, or stops being so (also before OnDestroy);
/// - Start: once, before the component's first Update (a component added
///   during the Update pass starts on the next step);
/// - Update, then (after tweens and routines) LateUpdate: once per step while
///   active and enabled;
/// - OnTriggerEnter / OnCollisionEnter: first contact with `other` this step,
///   dispatched after the physics step;
/// - OnApplicationFocus: the window gained (true) or lost (false) focus;
/// - OnDestroy: once, at the end of the step in which the object was destroyed.
///
/// Every derived class puts KOLVA_COMPONENT(Class, Base) in its public part.
class Component {
 public:
  using SelfType = Component;
  static ComponentTypeId StaticTypeId() { return ComponentTypeOf<Component>(); }
  virtual bool IsA(ComponentTypeId id) const { return id == StaticTypeId(); }
  virtual const char* GetTypeName() const { return "Component"; }

  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& GetGameObject() const { return *m_GameObject; }
  Transform& GetTransform() const;
  Scene& GetScene() const;
  Engine& GetEngine() const;

  /// The component's own switch; it runs only while enabled and its object is
  /// active in the hierarchy.
  bool IsEnabled() const { return m_Enabled; }
  void SetEnabled(bool enabled);
  /// Enabled, and the object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  /// Starts a routine owned by this component: it runs at once to its first
  /// wait, and is stopped when the component is disabled, its object
  /// deactivated or destroyed. A component that is not active and enabled
  /// cannot start routines (the call is refused and an empty handle returned).
  RoutineHandle StartRoutine(Routine routine);
  /// Stops one of this component's routines; ended ones are ignored.
  void StopRoutine(const RoutineHandle& handle);
  /// Stops every routine this component has running.
  void StopAllRoutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(GameObject& /*other*/) {}
  virtual void OnCollisionEnter(GameObject& /*other*/) {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}

 private:
  friend class GameObject;
  friend class Scene;

  GameObject* m_GameObject = nullptr;
  bool m_Enabled = true;
  bool m_Awoken = false;
  bool m_Started = false;
  bool m_EnabledCalled = false;     // OnEnable ran and OnDisable has not yet
  std::uint64_t m_AddedInPass = 0;  // the scene's update pass it was added in
};

}  // namespace kolva
