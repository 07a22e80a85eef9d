/*
 * Turns an id into a scene object by passing its registered template name to the instantiator,
 * then tracks the result in the id's entry. Lookups and destruction go through that handle, so
 * they reach only the latest instance.
 */
#include "core/AObjectDatabase.hpp"

#include "platform/io/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"

namespace kolva {

GameObject* AObjectDatabase::InstantiatePrefab(int pID, GameObject* parent) {
  const auto it = m_Objects.find(pID);
  if (it == m_Objects.end()) {
    Log::Error("Missing prefab {0}", pID);
    return nullptr;
  }
  GameObject* object = m_Instantiator ? m_Instantiator(it->second.PrefabObject, parent) : nullptr;
  if (object == nullptr) {
    Log::Error("Prefab {0} could not be built from template '{1}'", pID, it->second.PrefabObject);
  }
  // Stored after a failed build too: the entry then holds no object, and an earlier instance is no
  // longer tracked.
  it->second.Instance = Handle<GameObject>(object);
  return object;
}

std::string AObjectDatabase::GetTemplateName(int pID) const {
  const auto it = m_Objects.find(pID);
  return it != m_Objects.end() ? it->second.PrefabObject : std::string();
}

void AObjectDatabase::SetTemplateLibrary(const TemplateLibrary& library) {
  m_Library = &library;
  // The lambda keeps this database and the library by reference, and asks for the scene at each
  // call.
  m_Instantiator = [this, &library](const std::string& name, GameObject* parent) {
    return library.Instantiate(name, GetScene(), parent);
  };
}

GameObject* AObjectDatabase::GetInstance(int pID) const {
  const auto it = m_Objects.find(pID);
  return it != m_Objects.end() ? it->second.Instance.Get() : nullptr;
}

GameObject* AObjectDatabase::TryGetInstance(int pID) {
  GameObject* instance = GetInstance(pID);
  // Nothing remembers a failed build, so the next call tries again.
  return instance != nullptr ? instance : InstantiatePrefab(pID, nullptr);
}

void AObjectDatabase::DestroyInstance(int pID) {
  if (GameObject* instance = GetInstance(pID)) {
    instance->GetScene().Destroy(*instance);
  }
}

}  // namespace kolva
