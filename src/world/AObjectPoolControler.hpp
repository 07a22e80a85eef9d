#pragma once

#include <cassert>
#include <string>
#include <vector>

#include "platform/math/Random.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/scene/templates/TemplateRef.hpp"
#include "world/ObjectPool.hpp"
#include "world/ProbabilityPair.hpp"

namespace kolva {

class GameData;
class LevelData;

/// One layer of a world: several weighted pools of one kind of object, which
/// it spawns at its spawn line (xSpawnPosition), scrolls left with its depth
/// factor and recycles once they pass its recycling line (xLastPosition).
/// Not a component: a record inside the World, which owns it, fills it,
/// initialises it on activation, moves it every step and empties it on
/// deactivation. Every object is cloned under Parent.
///
/// Spawning needs the random source (SetRandom, done by the World before
/// anything else). The per-step calls (MoveObjects, CheckPositions,
/// SpawnObject from warm pools) allocate nothing.
template <class T>
class AObjectPoolControler {
 public:
  using Pool = ObjectPool<T>;
  using PoolEntry = ProbabilityPair<Pool>;

  AObjectPoolControler() = default;
  virtual ~AObjectPoolControler() = default;

  /// A label for whoever reads the data; not read at run time.
  std::string GroupName;
  /// Node under which every clone of this layer is made.
  Handle<GameObject> Parent;
  /// The pools with their weights.
  std::vector<PoolEntry> objectPools;
  /// Factor on the world's scroll step (parallax depth).
  float speedMultiplier = 1.0f;
  /// World x at which spawned objects appear ("green line").
  float xSpawnPosition = 0.0f;
  /// Objects whose world x is strictly below this are recycled ("red line").
  float xLastPosition = 0.0f;

  /// The random source spawns draw from; must outlive the controller.
  void SetRandom(Random& random) { m_Random = &random; }

  /// Activates every object in play and gives every pool this layer's
  /// Parent. The record is not read.
  virtual void Init(GameData& /*worldData*/) {
    ForEachUsed([](T& object) { object.GetGameObject().SetActive(true); });
    for (PoolEntry& entry : objectPools) {
      entry.value.SetParent(Parent.Get());
    }
  }
  /// Calls the first form (an override of it runs).
  virtual void Init(GameData& worldData, LevelData& /*levelData*/) { Init(worldData); }

  /// Appends a pool of weight `probability` under Parent holding `prefab`
  /// (cloned at once with `spawn`: into play with `use`, else free).
  virtual void AddNewPool(const TemplateRef& prefab, float probability, bool spawn, bool use) {
    PoolEntry& entry = objectPools.emplace_back();
    entry.probability = probability;
    entry.value.SetParent(Parent.Get());
    if (T* clone = entry.value.SpawnNewPrefab(prefab, spawn, use).Get(); clone != nullptr && !use) {
      Wake(*clone);
    }
  }

  /// Shifts every object in play by speedMultiplier × `speed` along x
  /// (`speed` is the world's signed step, negative to the left), then
  /// recycles (CheckPositions).
  virtual void MoveObjects(float speed) {
    const float dx = speedMultiplier * speed;
    ForEachUsed([dx](T& object) {
      Transform& transform = object.GetTransform();
      const Vec2 p = transform.GetPosition();
      transform.SetPosition({p.x + dx, p.y});
    });
    CheckPositions();
  }

  /// Deactivates every object in play for which `leaves(object)` holds and
  /// hands it back to its pool, all in one pass (no points, no sound).
  template <class Predicate>
  void TakeBackWhere(Predicate&& leaves) {
    for (PoolEntry& entry : objectPools) {
      ReturnWhere(entry.value, leaves, [](T& object) { object.GetGameObject().SetActive(false); });
    }
  }
  /// Calls `f(object)` on every object in play (read only).
  template <class F>
  void VisitInPlay(F&& f) const {
    for (const PoolEntry& entry : objectPools) {
      for (const Handle<T>& handle : entry.value.usedObjects) {
        if (const T* object = handle.Get()) {
          f(*object);
        }
      }
    }
  }

  /// Deactivates every object in play left of the recycling line and hands
  /// it back to its pool, all in one pass.
  virtual void CheckPositions() {
    for (PoolEntry& entry : objectPools) {
      ReturnWhere(
          entry.value, [this](T& object) { return object.GetTransform().GetPosition().x < xLastPosition; },
          [](T& object) { object.GetGameObject().SetActive(false); });
    }
  }

  /// Picks a pool by weight, takes an object from it (a free one, or a
  /// clone), activates it and puts it at (xSpawnPosition, its y). None when
  /// the pool had nothing to give, or there is no pool (an error line).
  virtual Handle<T> SpawnObject() {
    if (objectPools.empty()) {
      Log::Error("[WORLD] Layer '{0}' has no pool to spawn from", GroupName);
      return {};
    }
    Pool& pool = objectPools[PickPool(objectPools, GetRandom().Value01())].value;
    Handle<T> handle = pool.GetRandomObject(GetRandom());
    if (T* object = handle.Get()) {
      object->GetGameObject().SetActive(true);
      PlaceAtSpawnLine(*object);
    }
    return handle;
  }

  /// Makes every pool hold at least `count` objects (inactive clones of its
  /// templates, free), so that spawning creates none while no more than
  /// `count` of one pool are in play. For a level's start, not per step.
  virtual void Prewarm(std::size_t count) {
    for (PoolEntry& entry : objectPools) {
      for (const Handle<T>& clone : entry.value.Prewarm(count)) {
        Wake(*clone.Get());
      }
    }
  }

  /// Deactivates every object in play and hands it back.
  virtual void DisableAll() { ReturnEverything(); }
  /// The same in this base.
  virtual void Refresh() { ReturnEverything(); }

  /// A new list of every object in play, pool by pool (allocates: not for
  /// per-step code).
  std::vector<Handle<T>> UsedObjects() const {
    std::vector<Handle<T>> all;
    for (const PoolEntry& entry : objectPools) {
      all.insert(all.end(), entry.value.usedObjects.begin(), entry.value.usedObjects.end());
    }
    return all;
  }

  /// The unweighted walk of a spawn: the first entry whose running
  /// remainder of `r` is within its weight; the first entry when none is
  /// (weights summing to less than 1 give the rest to it). `entries` must
  /// not be empty.
  template <class Entry>
  static std::size_t PickPool(const std::vector<Entry>& entries, float r) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (r <= entries[i].probability) {
        return i;
      }
      r -= entries[i].probability;
    }
    return 0;
  }

 protected:
  Random& GetRandom() {
    assert(m_Random != nullptr && "the layer's random source is set by its World");
    return *m_Random;
  }

  /// Calls `f` on every live object in play, pool by pool.
  template <class F>
  void ForEachUsed(F&& f) {
    for (PoolEntry& entry : objectPools) {
      for (const Handle<T>& handle : entry.value.usedObjects) {
        if (T* object = handle.Get()) {
          f(*object);
        }
      }
    }
  }

  /// Takes every object in play of `pool` for which `leaves` holds out of
  /// play with `takeOut` (which deactivates it) and returns it; handles of
  /// objects that have gone are dropped.
  template <class Predicate, class TakeOut>
  static void ReturnWhere(Pool& pool, Predicate&& leaves, TakeOut&& takeOut) {
    // Index walk: ReturnObject takes the entry out of the list being walked.
    std::vector<Handle<T>>& used = pool.usedObjects;
    for (std::size_t i = 0; i < used.size();) {
      T* object = used[i].Get();
      if (object == nullptr) {
        used.erase(used.begin() + static_cast<std::ptrdiff_t>(i));
      } else if (leaves(*object)) {
        const Handle<T> leaving = used[i];
        takeOut(*object);
        pool.ReturnObject(leaving);
      } else {
        ++i;
      }
    }
  }

  /// Leaves a fresh free clone inactive, its components awoken (and its
  /// bodies made) now rather than at its first spawn, which would allocate
  /// in a running level. A clone whose layer is not active in the hierarchy
  /// yet (its world is being activated: children come after the world's own
  /// OnEnable) is woken at the scene root and put back.
  static void Wake(T& clone) {
    GameObject& object = clone.GetGameObject();
    GameObject* parent = object.GetParent();
    const bool detach = parent != nullptr && !parent->IsActiveInHierarchy();
    if (detach) {
      object.SetParent(nullptr);
    }
    object.SetActive(true);
    object.SetActive(false);
    if (detach) {
      object.SetParent(parent);
    }
  }

  void PlaceAtSpawnLine(T& object) {
    Transform& transform = object.GetTransform();
    transform.SetPosition({xSpawnPosition, transform.GetPosition().y});
  }

  void ReturnEverything() {
    for (PoolEntry& entry : objectPools) {
      for (const Handle<T>& handle : entry.value.usedObjects) {
        if (T* object = handle.Get()) {
          object->GetGameObject().SetActive(false);
        }
      }
      entry.value.ReturnAll();
    }
  }

 private:
  Random* m_Random = nullptr;
};

}  // namespace kolva
