#include "world/ARunner.hpp"

#include "core/Game.hpp"
#include "core/PrefabDatabase.hpp"

namespace kolva {

// Game's accessor of the steed as the world sees it, defined with the class
// it returns.
ARunner* Game::Runner() {
  const PrefabDatabase* prefabs = Root().m_Prefabs.Get();
  return prefabs != nullptr ? prefabs->GetInstanceComponent<ARunner>(EPrefab::PlayerObject) : nullptr;
}

}  // namespace kolva
