#include "platform/scene/GameObject.hpp"

#include <algorithm>

#include "platform/scene/Scene.hpp"

namespace kolva {

GameObject::GameObject(Scene& scene, ObjectHandle handle, std::string name)
    : m_Scene(&scene), m_Handle(handle), m_Name(std::move(name)), m_Transform(*this) {}

GameObject::~GameObject() = default;

Component* GameObject::FindComponent(ComponentTypeId id) const {
  for (const auto& c : m_Components) {
    if (c->IsA(id)) {
      return c.get();
    }
  }
  return nullptr;
}

Component& GameObject::Attach(std::unique_ptr<Component> component, bool updates, bool lateUpdates) {
  component->m_GameObject = this;
  m_HasUpdate = m_HasUpdate || updates;
  m_HasLateUpdate = m_HasLateUpdate || lateUpdates;
  m_Scene->RefreshPasses(*this);
  ++m_Scene->m_StructureVersion;
  Component& ref = *component;
  m_Components.push_back(std::move(component));
  m_Scene->OnComponentAttached(ref);
  return ref;
}

void GameObject::SetActive(bool active) {
  if (m_ActiveSelf == active) {
    return;
  }
  m_ActiveSelf = active;
  UpdateHierarchyActive(m_Parent == nullptr || m_Parent->m_ActiveInHierarchy);
}

void GameObject::UpdateHierarchyActive(bool parentActive) {
  const bool now = parentActive && m_ActiveSelf;
  if (now == m_ActiveInHierarchy) {
    return;
  }
  m_ActiveInHierarchy = now;
  m_Scene->RefreshPasses(*this);
  // Components first, then children: a parent's OnEnable sees its children
  // still in their old state, as a deactivation tears down top-down too.
  for (std::size_t i = 0; i < m_Components.size(); ++i) {
    m_Scene->RefreshComponent(*m_Components[i]);
  }
  // A hook above may have switched this object again (SetActive from an
  // OnEnable); that nested call has already brought the children in line.
  if (m_ActiveInHierarchy != now) {
    return;
  }
  for (std::size_t i = 0; i < m_Children.size(); ++i) {
    GameObject* child = m_Children[i];
    child->UpdateHierarchyActive(m_ActiveInHierarchy);
    if (m_ActiveInHierarchy != now) {
      return;
    }
    if (i >= m_Children.size() || m_Children[i] != child) {
      // A hook moved children in or out: walk them again from the first
      // (children already in line return at once).
      i = static_cast<std::size_t>(-1);
    }
  }
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
  for (GameObject* p = parent; p != nullptr; p = p->m_Parent) {
    if (p == this) {
      assert(false && "SetParent would make a cycle");
      return;
    }
  }
  const Vec2 world = m_Transform.GetPosition();
  ++m_Scene->m_StructureVersion;
  m_Scene->Unlink(*this);
  m_Parent = parent;
  m_Scene->SiblingsOf(parent).push_back(this);
  if (!m_PendingDestroy && parent != nullptr && parent->m_PendingDestroy) {
    m_Scene->Destroy(*this);  // moved into a tree that is being destroyed: it goes with it
  } else if (m_PendingDestroy && (parent == nullptr || !parent->m_PendingDestroy)) {
    // Moved out of a tree that is being destroyed: it stays destroyed, and is
    // freed on its own now that its old root no longer holds it.
    m_Scene->m_DestroyQueue.push_back(m_Handle);
  }
  if (keepWorldPosition) {
    m_Transform.SetPosition(world);
  }
  UpdateHierarchyActive(parent == nullptr || parent->m_ActiveInHierarchy);
}

GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty() && current != nullptr) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const GameObject* child : current->m_Children) {
      if (child->m_Name == name) {
        next = child;
        break;
      }
    }
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(current);
}

std::size_t GameObject::SiblingCount() const {
  return m_Scene->SiblingsOf(m_Parent).size();
}

int GameObject::GetSiblingIndex() const {
  const auto& siblings = m_Scene->SiblingsOf(m_Parent);
  const auto it = std::find(siblings.begin(), siblings.end(), this);
  return static_cast<int>(it - siblings.begin());
}

void GameObject::SetSiblingIndex(int index) {
  auto& siblings = m_Scene->SiblingsOf(m_Parent);
  const auto it = std::find(siblings.begin(), siblings.end(), this);
  if (it == siblings.end()) {
    return;
  }
  siblings.erase(it);
  const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + clamped, this);
}

}  // namespace kolva
