#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/routine/RoutineScheduler.hpp"
#include "platform/scene/ObjectHandle.hpp"
#include "platform/scene/SlotSet.hpp"

namespace kolva {

class Clock;
class Component;
class Engine;
class GameObject;

/// Owns every GameObject of the running game and drives their components
/// through the step. Created and owned by the Engine; game code reaches it
/// through Component::GetScene(). The scene knows the Engine only by name:
/// what it needs of it (the clock its routines wait on) is handed over at
/// construction, so the scene builds and links without the engine.
///
/// Lifetimes: CreateObject returns an object owned by the scene. Destroy marks
/// an object (and its subtree) and frees it at the end of the step (Flush);
/// until then it stays readable. Handles resolve as none from then on.
/// Containers are never changed while iterated: objects created during a step
/// join Update from the next step; destruction happens only in Flush.
class Scene final {
 public:
  /// `engine` is the owner that components reach through GetEngine();
  /// `clock` times the scene's routines. Both must outlive the scene.
  Scene(Engine& engine, const Clock& clock);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  /// Disables and destroys every object still alive.
  ~Scene();

  Engine& GetEngine() const { return *m_Engine; }
  RoutineScheduler& GetRoutines() { return m_Routines; }

  /// Creates an active object under `parent` (nullptr: at the root), as last
  /// sibling. The scene owns it. Made under an object that is being
  /// destroyed, it is destroyed with it and its components are never awoken.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);

  /// Marks `object` and its descendants for destruction at the end of the
  /// step. Calling it again for a marked object does nothing.
  void Destroy(GameObject& object);

  /// The object named by `handle`, or nullptr once it has been freed.
  GameObject* Resolve(ObjectHandle handle) const;

  /// Root objects in sibling order; valid for the current call only.
  const std::vector<GameObject*>& GetRootObjects() const { return m_Roots; }
  /// Finds an object by a path of names from the root ("Game/UI/Fade").
  GameObject* Find(std::string_view path) const;
  /// Number of live objects (including ones marked for destruction).
  std::size_t GetObjectCount() const { return m_LiveCount; }
  /// Counts every change that can move a component to another ancestor or
  /// give an object's ancestors another component: a re-parenting, a
  /// component added. Unchanged, every object has the same ancestors with
  /// the same components as when it was last read, so what was derived
  /// from them (the rigid body a collider belongs to) still holds.
  std::uint64_t GetStructureVersion() const { return m_StructureVersion; }

  /// While a ConstructionScope lives, added components are not awoken or
  /// enabled; when the outermost scope ends they are, in the order added.
  /// Template instantiation builds a whole tree inside one.
  class ConstructionScope final {
   public:
    explicit ConstructionScope(Scene& scene);
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

   private:
    Scene& m_Scene;
  };

  // Step phases, called by the Engine in this order each step. The update
  /// and late passes visit only the objects active in the hierarchy whose
  /// components declare a hook of the pass, in slot order: inactive objects
  /// (a pool's free ones) cost them nothing.
  /// Start (before a component's first Update) and Update of every active component.
  void RunUpdate();
  /// Resumes due routines with the clock of this step.
  void ResumeRoutines(const Clock& clock);
  /// LateUpdate of every active component.
  void RunLateUpdate();
  /// Frees destroyed objects (OnDisable, OnDestroy, then gone). Objects that
  /// these hooks destroy, or make or move into a dying tree, go in the same
  /// flush; once torn down an object runs no hook again.
  void Flush();
  /// Calls OnApplicationFocus on every active component.
  void DispatchFocus(bool hasFocus);

  /// Brings a component's enable state in line with its flags (Awake,
  /// OnEnable, OnDisable as needed). Called by GameObject and Component.
  void RefreshComponent(Component& component);

 private:
  friend class GameObject;

  struct Slot {
    std::unique_ptr<GameObject> object;
    std::uint32_t generation = 1;
    std::uint64_t createdInPass = 0;
  };

  void OnComponentAttached(Component& component);
  void RefreshSubtree(GameObject& object);
  bool DisableAndDestroy(GameObject& object);
  void FreeSubtree(GameObject& object);
  void Unlink(GameObject& object);
  bool IsUpdatable(const Slot& slot) const;
  /// Brings `object`'s slot in the pass sets in line with its flags; called
  /// wherever its activity, destruction or hooks change.
  void RefreshPasses(const GameObject& object);
  std::vector<GameObject*>& SiblingsOf(GameObject* parent);

  Engine* m_Engine;
  RoutineScheduler m_Routines;
  std::vector<Slot> m_Slots;
  // Slots whose object is active in the hierarchy, not destroyed and has a
  // component the pass calls; their walk replaces one over every slot.
  SlotSet m_UpdateSlots;
  SlotSet m_LateUpdateSlots;
  std::vector<std::uint32_t> m_FreeSlots;
  std::vector<GameObject*> m_Roots;
  std::vector<ObjectHandle> m_DestroyQueue;
  std::vector<GameObject*> m_MarkStack;  // scratch of Destroy, kept to avoid allocating
  std::vector<Component*> m_Deferred;
  std::size_t m_LiveCount = 0;
  std::uint64_t m_Pass = 0;
  std::uint64_t m_StructureVersion = 0;
  int m_ConstructionDepth = 0;
};

}  // namespace kolva
