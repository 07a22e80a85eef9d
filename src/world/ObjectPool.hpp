#pragma once

#include <algorithm>
#include <vector>

#include "platform/io/Log.hpp"
#include "platform/math/Random.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/scene/templates/TemplateRef.hpp"

namespace kolva {

/// A pool of scene objects of one kind, each reached through its component
/// T (a SpriteRenderer, an Obstacle, a Pickup): a list of free objects, the
/// list of objects in play in the order they were taken, and the templates
/// new objects are cloned from when no free one is left.
///
/// The scene owns the objects; the pool keeps handles and never destroys
/// anything, and never changes an object's active flag (the controllers do).
/// An object is in at most one of the two lists. A clone is made under
/// Parent and starts in its template's activation state; cloning needs a
/// Parent. Handles whose object has gone (only at scene teardown) are
/// dropped where they are met.
template <class T>
class ObjectPool final {
 public:
  /// Free objects, ready to be reused.
  std::vector<Handle<T>> objects;
  /// Templates new objects are cloned from, used in turn by GetFirstObject.
  std::vector<TemplateRef> prefabs;
  /// Objects in play, in the order they were taken.
  std::vector<Handle<T>> usedObjects;
  /// Index of the next template GetFirstObject clones.
  int lastInstantiated = 0;

  GameObject* GetParent() const { return m_Parent.Get(); }
  void SetParent(GameObject* parent) { m_Parent = Handle<GameObject>(parent); }
  const std::vector<Handle<T>>& UsedObjects() const { return usedObjects; }
  /// True when there is no free object.
  bool IsAllUsed() const { return objects.empty(); }

  /// Puts every free object in play, in order.
  void UseAll() {
    usedObjects.insert(usedObjects.end(), objects.begin(), objects.end());
    objects.clear();
  }

  /// The first free object, or else a clone of the templates in turn
  /// (none when there is no template or cloning fails); put in play.
  Handle<T> GetFirstObject() {
    Handle<T> object;
    if (!objects.empty()) {
      object = objects.front();
      objects.erase(objects.begin());
    } else {
      if (prefabs.empty()) {
        return {};
      }
      if (lastInstantiated >= static_cast<int>(prefabs.size()) || lastInstantiated < 0) {
        lastInstantiated = 0;
      }
      object = Clone(prefabs[static_cast<std::size_t>(lastInstantiated)]);
      ++lastInstantiated;
    }
    if (object) {
      usedObjects.push_back(object);
    }
    return object;
  }

  /// A free object picked at random, or else (all used) a clone of a
  /// template picked at random; none, changing nothing, when there is no
  /// free object and no template. Put in play.
  Handle<T> GetRandomObject(Random& random) {
    Handle<T> object;
    if (IsAllUsed()) {
      if (prefabs.empty()) {
        return {};
      }
      object = Clone(prefabs[static_cast<std::size_t>(random.Range(0, static_cast<int>(prefabs.size())))]);
    } else {
      const auto index = static_cast<std::size_t>(random.Range(0, static_cast<int>(objects.size())));
      object = objects[index];
      objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(index));
    }
    if (object) {
      usedObjects.push_back(object);
    }
    return object;
  }

  /// Takes `object` out of play; only if it was in play and is not already
  /// free does it join the free list.
  /// (Taken by value: the caller may pass an element of usedObjects.)
  void ReturnObject(Handle<T> object) {
    const auto used = std::find(usedObjects.begin(), usedObjects.end(), object);
    if (used == usedObjects.end()) {
      return;
    }
    usedObjects.erase(used);
    if (std::find(objects.begin(), objects.end(), object) == objects.end()) {
      objects.push_back(object);
    }
  }

  /// Every object in play becomes free, in order.
  void ReturnAll() {
    objects.insert(objects.end(), usedObjects.begin(), usedObjects.end());
    usedObjects.clear();
  }

  /// Every object the pool holds, free and in play.
  std::size_t Count() const { return objects.size() + usedObjects.size(); }
  /// Clones the templates in turn (as GetFirstObject does) into the free
  /// list until the pool holds `count` objects, and makes room in both
  /// lists for that many; returns the clones made. Clones nothing without a
  /// template.
  std::vector<Handle<T>> Prewarm(std::size_t count) {
    objects.reserve(count);
    usedObjects.reserve(count);
    std::vector<Handle<T>> made;
    while (Count() < count && !prefabs.empty()) {
      if (lastInstantiated >= static_cast<int>(prefabs.size()) || lastInstantiated < 0) {
        lastInstantiated = 0;
      }
      Handle<T> clone = Clone(prefabs[static_cast<std::size_t>(lastInstantiated)]);
      ++lastInstantiated;
      if (!clone) {
        break;
      }
      objects.push_back(clone);
      made.push_back(clone);
    }
    return made;
  }

  /// Adds a template; with `spawn` also clones it at once, into play with
  /// `use`, else into the free list.
  void AddNewPrefab(const TemplateRef& prefab, bool spawn, bool use) { SpawnNewPrefab(prefab, spawn, use); }
  /// The same, returning the clone (none without `spawn` or when cloning fails).
  Handle<T> SpawnNewPrefab(const TemplateRef& prefab, bool spawn, bool use) {
    prefabs.push_back(prefab);
    if (!spawn) {
      return {};
    }
    Handle<T> clone = Clone(prefab);
    if (clone) {
      (use ? usedObjects : objects).push_back(clone);
    }
    return clone;
  }

 private:
  Handle<T> Clone(const TemplateRef& prefab) const {
    GameObject* parent = m_Parent.Get();
    if (parent == nullptr) {
      Log::Error("[WORLD] Cannot clone template '{0}': its pool has no parent object", prefab.GetName());
      return {};
    }
    GameObject* object = prefab.Instantiate(parent->GetScene(), parent);
    if (object == nullptr) {
      return {};
    }
    T* component = object->GetComponent<T>();
    if (component == nullptr) {
      // Checked when the data is loaded; a clone without the component stays out of play.
      Log::Error("[WORLD] Template '{0}' lacks the component its pool hands out; its clone is not used",
                 prefab.GetName());
      object->SetActive(false);
      return {};
    }
    return Handle<T>(component);
  }

  Handle<GameObject> m_Parent;
};

}  // namespace kolva
