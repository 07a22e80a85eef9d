#include "platform/scene/Scene.hpp"

#include <algorithm>
#include <cassert>

#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"

namespace kolva {

Scene::Scene(Engine& engine, const Clock& clock) : m_Engine(&engine) {
  m_Routines.SetClock(&clock);
}

Scene::~Scene() {
  // Tear down like a normal destruction so components can release what
  // they hold; a few rounds in case OnDestroy creates objects.
  for (int round = 0; round < 4 && m_LiveCount > 0; ++round) {
    const std::vector<GameObject*> roots = m_Roots;
    for (GameObject* root : roots) {
      Destroy(*root);
    }
    Flush();
  }
  m_Roots.clear();
  m_Slots.clear();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  std::uint32_t index = 0;
  if (!m_FreeSlots.empty()) {
    index = m_FreeSlots.back();
    m_FreeSlots.pop_back();
  } else {
    index = static_cast<std::uint32_t>(m_Slots.size());
    m_Slots.emplace_back();
    m_UpdateSlots.Reserve(m_Slots.size());
    m_LateUpdateSlots.Reserve(m_Slots.size());
  }
  Slot& slot = m_Slots[index];
  slot.createdInPass = m_Pass;
  slot.object.reset(new GameObject(*this, ObjectHandle{index, slot.generation}, std::move(name)));
  GameObject& object = *slot.object;
  ++m_LiveCount;
  object.m_Parent = parent;
  SiblingsOf(parent).push_back(&object);
  object.m_ActiveInHierarchy = parent == nullptr || parent->m_ActiveInHierarchy;
  // Made under an object that is being destroyed: it goes with it.
  object.m_PendingDestroy = parent != nullptr && parent->m_PendingDestroy;
  RefreshPasses(object);
  return object;
}

std::vector<GameObject*>& Scene::SiblingsOf(GameObject* parent) {
  return parent != nullptr ? parent->m_Children : m_Roots;
}

void Scene::Unlink(GameObject& object) {
  auto& siblings = SiblingsOf(object.m_Parent);
  const auto it = std::find(siblings.begin(), siblings.end(), &object);
  if (it != siblings.end()) {
    siblings.erase(it);
  }
}

GameObject* Scene::Resolve(ObjectHandle handle) const {
  if (handle.index >= m_Slots.size()) {
    return nullptr;
  }
  const Slot& slot = m_Slots[handle.index];
  if (slot.generation != handle.generation) {
    return nullptr;
  }
  return slot.object.get();
}

GameObject* Scene::Find(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (GameObject* root : m_Roots) {
    if (root->GetName() == rootName && !root->IsDestroyed()) {
      return slash == std::string_view::npos ? root : root->FindChild(path.substr(slash + 1));
    }
  }
  return nullptr;
}

void Scene::Destroy(GameObject& object) {
  if (object.m_PendingDestroy) {
    return;
  }
  // Mark the whole subtree so nothing in it updates any more this step.
  m_MarkStack.clear();
  m_MarkStack.push_back(&object);
  while (!m_MarkStack.empty()) {
    GameObject* o = m_MarkStack.back();
    m_MarkStack.pop_back();
    o->m_PendingDestroy = true;
    RefreshPasses(*o);
    for (GameObject* child : o->m_Children) {
      m_MarkStack.push_back(child);
    }
  }
  m_DestroyQueue.push_back(object.GetHandle());
}

Scene::ConstructionScope::ConstructionScope(Scene& scene) : m_Scene(scene) {
  ++m_Scene.m_ConstructionDepth;
}

Scene::ConstructionScope::~ConstructionScope() {
  if (--m_Scene.m_ConstructionDepth > 0) {
    return;
  }
  // Awake and enable what was built, in the order it was added. Index loop:
  // an Awake may add more components. Objects freed while the scope was open
  // have already left the list; ones destroyed in it are never awoken.
  for (std::size_t i = 0; i < m_Scene.m_Deferred.size(); ++i) {
    m_Scene.RefreshComponent(*m_Scene.m_Deferred[i]);
  }
  m_Scene.m_Deferred.clear();
}

void Scene::OnComponentAttached(Component& component) {
  component.m_AddedInPass = m_Pass;
  if (m_ConstructionDepth > 0) {
    m_Deferred.push_back(&component);
    return;
  }
  RefreshComponent(component);
}

void Scene::RefreshComponent(Component& c) {
  if (m_ConstructionDepth > 0) {
    return;  // settled when the construction scope ends
  }
  GameObject& object = *c.m_GameObject;
  if (object.m_TornDown || (!c.m_Awoken && object.m_PendingDestroy)) {
    return;  // torn down, or destroyed before it ever ran: no hook runs again
  }
  if (!c.m_Awoken && object.m_ActiveInHierarchy) {
    c.m_Awoken = true;
    c.Awake();
  }
  const bool shouldRun = c.m_Awoken && c.m_Enabled && object.m_ActiveInHierarchy;
  if (shouldRun && !c.m_EnabledCalled) {
    c.m_EnabledCalled = true;
    c.OnEnable();
  } else if (!shouldRun && c.m_EnabledCalled) {
    c.m_EnabledCalled = false;
    m_Routines.StopAll(&c);
    c.OnDisable();
  }
}

bool Scene::IsUpdatable(const Slot& slot) const {
  const GameObject* o = slot.object.get();
  return o != nullptr && slot.createdInPass != m_Pass && o->m_ActiveInHierarchy && !o->m_PendingDestroy;
}

void Scene::RefreshPasses(const GameObject& object) {
  const bool inPlay = object.m_ActiveInHierarchy && !object.m_PendingDestroy;
  const std::size_t index = object.m_Handle.index;
  m_UpdateSlots.Assign(index, inPlay && object.m_HasUpdate);
  m_LateUpdateSlots.Assign(index, inPlay && object.m_HasLateUpdate);
}

void Scene::RunUpdate() {
  ++m_Pass;
  // Index walks throughout: objects and components created during the pass
  // are appended, never inserted, and are skipped by the pass check. The
  // set is read afresh for each next slot, so an object activated or
  // deactivated by an earlier one is met or passed over as a walk over
  // every slot would. Objects whose components declare no Start, Update or
  // LateUpdate are left out: visiting them would call only empty hooks.
  for (std::size_t s = m_UpdateSlots.Next(0); s != SlotSet::NONE; s = m_UpdateSlots.Next(s + 1)) {
    if (!IsUpdatable(m_Slots[s])) {
      continue;  // made during this pass
    }
    GameObject* o = m_Slots[s].object.get();
    for (std::size_t i = 0; i < o->m_Components.size(); ++i) {
      if (!o->m_ActiveInHierarchy || o->m_PendingDestroy) {
        break;  // a Start or Update deactivated or destroyed the object
      }
      Component* c = o->m_Components[i].get();
      if (!c->m_EnabledCalled || c->m_AddedInPass == m_Pass) {
        continue;  // disabled, or added during this pass: it starts next step
      }
      if (!c->m_Started) {
        c->m_Started = true;
        c->Start();
        if (!c->m_EnabledCalled || o->m_PendingDestroy) {
          continue;
        }
      }
      c->Update();
    }
  }
}

void Scene::ResumeRoutines(const Clock& clock) {
  m_Routines.ResumeAll(clock);
}

void Scene::RunLateUpdate() {
  // Most objects have no component with a LateUpdate: their slots are not
  // in the set, and not even looked at.
  for (std::size_t s = m_LateUpdateSlots.Next(0); s != SlotSet::NONE; s = m_LateUpdateSlots.Next(s + 1)) {
    if (!IsUpdatable(m_Slots[s])) {
      continue;  // made during this step's update pass
    }
    GameObject* o = m_Slots[s].object.get();
    for (std::size_t i = 0; i < o->m_Components.size(); ++i) {
      Component* c = o->m_Components[i].get();
      if (c->m_EnabledCalled && c->m_Started) {
        c->LateUpdate();
      }
      if (!o->m_ActiveInHierarchy || o->m_PendingDestroy) {
        break;
      }
    }
  }
}

void Scene::DispatchFocus(bool hasFocus) {
  for (std::size_t s = 0; s < m_Slots.size(); ++s) {
    GameObject* o = m_Slots[s].object.get();
    if (o == nullptr || !o->m_ActiveInHierarchy || o->m_PendingDestroy) {
      continue;
    }
    for (std::size_t i = 0; i < o->m_Components.size(); ++i) {
      Component* c = o->m_Components[i].get();
      if (c->m_EnabledCalled) {
        c->OnApplicationFocus(hasFocus);
      }
    }
  }
}

bool Scene::DisableAndDestroy(GameObject& object) {
  // Index loops: hooks may add children or move them away. Whatever is
  // missed here is caught by Flush's next round.
  const bool first = !object.m_TornDown;
  bool ran = first;
  if (first) {
    object.m_TornDown = true;
    for (std::size_t i = 0; i < object.m_Components.size(); ++i) {
      Component& c = *object.m_Components[i];
      m_Routines.StopAll(&c);
      if (c.m_EnabledCalled) {
        c.m_EnabledCalled = false;
        c.OnDisable();
      }
    }
  }
  for (std::size_t i = 0; i < object.m_Children.size(); ++i) {
    ran = DisableAndDestroy(*object.m_Children[i]) || ran;
  }
  if (first) {
    for (std::size_t i = 0; i < object.m_Components.size(); ++i) {
      Component& c = *object.m_Components[i];
      if (c.m_Awoken) {
        c.OnDestroy();
      }
    }
  }
  return ran;
}

void Scene::FreeSubtree(GameObject& object) {
  // No hooks run here, so nothing changes the tree while it is walked.
  for (GameObject* child : object.m_Children) {
    FreeSubtree(*child);
  }
  object.m_Children.clear();
  if (!m_Deferred.empty()) {
    std::erase_if(m_Deferred, [&object](const Component* c) { return c->m_GameObject == &object; });
  }
  const ObjectHandle handle = object.GetHandle();
  Slot& slot = m_Slots[handle.index];
  m_UpdateSlots.Assign(handle.index, false);
  m_LateUpdateSlots.Assign(handle.index, false);
  ++slot.generation;
  std::unique_ptr<GameObject> doomed = std::move(slot.object);
  m_FreeSlots.push_back(handle.index);
  --m_LiveCount;
  doomed.reset();
}

void Scene::Flush() {
  // OnDisable and OnDestroy may destroy more objects (they join this flush),
  // make objects under dying ones or move dying ones away: tear down in
  // rounds until a round runs no hook, then free without running any.
  bool ranHooks = true;
  while (ranHooks) {
    ranHooks = false;
    for (std::size_t i = 0; i < m_DestroyQueue.size(); ++i) {
      if (GameObject* object = Resolve(m_DestroyQueue[i])) {
        ranHooks = DisableAndDestroy(*object) || ranHooks;
      }
    }
  }
  for (std::size_t i = 0; i < m_DestroyQueue.size(); ++i) {
    GameObject* object = Resolve(m_DestroyQueue[i]);
    if (object == nullptr) {
      continue;  // freed already as part of an ancestor
    }
    Unlink(*object);
    FreeSubtree(*object);
  }
  m_DestroyQueue.clear();
}

}  // namespace kolva
