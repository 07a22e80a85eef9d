/*
 * Extends the base spawn for pickups: the object is activated, moved to the spawn line at a random
 * height, and only then announced.
 */
#include "world/PickupControler.hpp"

#include "world/RandomArrayExtension.hpp"

namespace kolva {

Handle<Pickup> PickupControler::SpawnObject() {
  Handle<Pickup> handle = AObjectPoolControler::SpawnObject();
  if (Pickup* pickup = handle.Get()) {
    pickup->GetGameObject().SetActive(true);
    pickup->GetTransform().SetPosition({xSpawnPosition, RandomArrayExtension::GetRandomElement(yPos, GetRandom())});
    pickup->Init();
  }
  return handle;
}

}  // namespace kolva
