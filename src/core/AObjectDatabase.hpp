#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/scene/Component.hpp"
#include "platform/scene/Handle.hpp"

namespace kolva {

class GameObject;
class TemplateLibrary;

/// One registered id: the template instances are made from, and the instance
/// made from it last. The instance is only a tracking handle: replacing it
/// destroys nothing, and it reads as none once its object has been freed.
struct ObjectDatabaseEntry final {
  explicit ObjectDatabaseEntry(std::string prefabObject) : PrefabObject(std::move(prefabObject)) {}

  /// Name of the object template.
  std::string PrefabObject;
  Handle<GameObject> Instance;
};

/// Builds a new object from the template `templateName` under `parent`
/// (nullptr: the scene root) and returns it (owned by the scene), or nullptr
/// when the template cannot be built. The template library provides it.
using TemplateInstantiator = std::function<GameObject*(const std::string& templateName, GameObject* parent)>;

/// A registry from integer ids to object templates that keeps track of at
/// most one live instance per id. Game code makes a scene object the first
/// time it is needed and finds it again by id anywhere. Owns its entries; the
/// scene owns the instances.
///
/// Ids that are not registered: InstantiatePrefab and TryGetInstance log
/// "Missing prefab {0}" and yield nullptr; GetInstance and
/// GetInstanceComponent yield nullptr; DestroyInstance does nothing.
class AObjectDatabase : public Component {
 public:
  KOLVA_COMPONENT(AObjectDatabase, Component)

  /// Builds the map from the concrete registry's table; a second call
  /// replaces it and forgets every tracked instance.
  virtual void Init() = 0;

  /// Sets how templates become objects; must be set before the first
  /// instantiation (the game assembly does it).
  void SetInstantiator(TemplateInstantiator instantiator) { m_Instantiator = std::move(instantiator); }
  /// Makes instances with `library` in this component's scene. The library
  /// must outlive the database.
  void SetTemplateLibrary(const TemplateLibrary& library);
  /// The library set by SetTemplateLibrary (nullptr without one) and the
  /// name of the id's template ("" when it is not registered): what an
  /// instance would be built from, for reading ahead of building it.
  const TemplateLibrary* GetTemplateLibrary() const { return m_Library; }
  std::string GetTemplateName(int pID) const;

  /// A new instance of the id's template under `parent`; it becomes the
  /// tracked one (an earlier one stays in the scene, untracked). The object
  /// is owned by the scene; the pointer is valid for the current call.
  GameObject* InstantiatePrefab(int pID, GameObject* parent);
  /// The component T of the object InstantiatePrefab makes, or nullptr.
  template <class T>
  T* InstantiatePrefabAs(int pID, GameObject* parent) {
    GameObject* object = InstantiatePrefab(pID, parent);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
  }
  /// The tracked live instance, or nullptr.
  GameObject* GetInstance(int pID) const;
  /// The tracked live instance, instantiated at the scene root first when
  /// there is none.
  GameObject* TryGetInstance(int pID);
  /// The component T of the tracked live instance, or nullptr.
  template <class T>
  T* GetInstanceComponent(int pID) const {
    GameObject* object = GetInstance(pID);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
  }
  /// Destroys the tracked instance (freed at the end of the step).
  void DestroyInstance(int pID);

  /// Whether `pID` is registered.
  bool IsRegistered(int pID) const { return m_Objects.contains(pID); }

 protected:
  std::map<int, ObjectDatabaseEntry> m_Objects;
  const TemplateLibrary* m_Library = nullptr;

 private:
  TemplateInstantiator m_Instantiator;
};

}  // namespace kolva
