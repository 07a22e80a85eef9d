/*
 * Builds and feeds the pools of decoration props. The pools share one plain template, so the
 * decoration exists only as the sprite set on each clone, and whatever creates a clone must also
 * give it that sprite. AddNewObject sets it by name, while Prewarm and SpawnObject copy it from an
 * object already in the same pool.
 */
#include "world/PropsControler.hpp"

namespace kolva {

void PropsControler::AddNewObject(std::string_view sprite, float probability, bool spawn, bool use) {
  AddNewObject(Prefab, sprite, probability, spawn, use);
}

void PropsControler::AddNewObject(const TemplateRef& prefab, std::string_view sprite, float probability, bool spawn,
                                  bool use) {
  PoolEntry& entry = objectPools.emplace_back();
  entry.probability = probability;
  entry.name = std::string(sprite);
  entry.value.SetParent(Parent.Get());
  for (int i = 0; i < 2; ++i) {
    if (SpriteRenderer* clone = entry.value.SpawnNewPrefab(prefab, spawn, use).Get()) {
      clone->SetSpriteByName(sprite);
      if (!use) {
        Wake(*clone);
      }
    }
  }
}

void PropsControler::AddNewPool(const TemplateRef& prefab, float probability, bool spawn, bool use) {
  PoolEntry& entry = objectPools.emplace_back();
  entry.probability = probability;
  entry.value.AddNewPrefab(prefab, spawn, use);
}

void PropsControler::Prewarm(std::size_t count) {
  for (PoolEntry& entry : objectPools) {
    Pool& pool = entry.value;
    const SpriteRenderer* sample = nullptr;
    // Free objects are searched before those in play; the first live one supplies the sprite. With
    // none, the new clones keep the template's own.
    for (const auto* list : {&pool.objects, &pool.usedObjects}) {
      for (const Handle<SpriteRenderer>& object : *list) {
        if (sample == nullptr && object) {
          sample = object.Get();
        }
      }
    }
    for (const Handle<SpriteRenderer>& clone : pool.Prewarm(count)) {
      if (sample != nullptr) {
        clone->SetSprite(sample->GetSprite());
      }
      Wake(*clone.Get());
    }
  }
}

Handle<SpriteRenderer> PropsControler::SpawnObject() {
  if (objectPools.empty()) {
    return {};
  }
  Pool& pool = objectPools[PickPool(objectPools, GetRandom().Value01())].value;
  // Must be read before GetRandomObject, which takes an object and so changes what the pool counts
  // as used.
  const bool fresh = pool.IsAllUsed();
  Handle<SpriteRenderer> handle = pool.GetRandomObject(GetRandom());
  SpriteRenderer* prop = handle.Get();
  if (prop == nullptr) {
    return {};
  }
  prop->GetGameObject().SetActive(true);
  PlaceAtSpawnLine(*prop);
  if (fresh) {
    // A clone of the plain template lacks the decoration.
    for (const Handle<SpriteRenderer>& used : pool.usedObjects) {
      if (const SpriteRenderer* first = used.Get()) {
        prop->SetSprite(first->GetSprite());
        break;
      }
    }
  }
  return handle;
}

}  // namespace kolva
