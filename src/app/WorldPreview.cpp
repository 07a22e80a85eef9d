/*
 * Checks the level, then sets its data, swaps in its world and starts the scrolling, spawns,
 * steed, music and day and night. A rejected level returns before anything changes, while a
 * missing world is noticed only after the data and the swap. A steed that cannot be made is logged
 * and the preview goes on.
 */
#include "app/WorldPreview.hpp"

#include <algorithm>

#include "core/Game.hpp"
#include "core/GlobalTimer.hpp"
#include "core/PrefabDatabase.hpp"
#include "daynight/SunMoonController.hpp"
#include "platform/io/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "player/Player.hpp"
#include "services/audio/AudioManager.hpp"
#include "world/GameData.hpp"
#include "world/World.hpp"

namespace kolva {

namespace {

/// Seconds a dead steed lies before the preview lets it run again.
constexpr float REVIVE_DELAY = 2.0f;

void StartSteed() {
  GameObject* steed = Game::Prefabs().TryGetInstance(EPrefab::PlayerObject);
  Player* player = steed != nullptr ? steed->GetComponent<Player>() : nullptr;
  if (player == nullptr) {
    Log::Error("The world preview runs without a steed: {0} cannot be made", ToString(EPrefab::PlayerObject));
    return;
  }
  player->Init();
  player->OnDeath.SubscribeFunction([] {
    Game::GlobalTimer().NewDelayedEvent(
        [] {
          // The steed is looked up afresh when the delay ends instead of being captured, as it may
          // be gone by then; with none, nothing happens.
          if (Player* again = Game::Player()) {
            again->Init();
          }
        },
        REVIVE_DELAY, false);
  });
}

}  // namespace

bool CheckWorldPreviewLevel(int level, int loop) {
  // The shorter list sets the limit: with 5 cycle entries and 4 worlds, level 5 is refused, and if
  // either is empty every level is.
  const auto levels = static_cast<int>(std::min(Game::LevelCycle().size(), Game::GameData().Worlds.size()));
  if (level < 1 || level > levels || loop < 1) {
    Log::Error("--world expects a level from 1 to {0} (and --loop 1 or more), got {1} (loop {2})", levels, level, loop);
    return false;
  }
  return true;
}

bool ShowWorldPreview(int level, int loop) {
  if (!CheckWorldPreviewLevel(level, loop)) {
    return false;
  }
  const std::vector<EPrefab>& cycle = Game::LevelCycle();
  Game::GameData().SetDataForLevel(level, loop);
  // Levels count from 1 and the cycle from 0, so level 3 takes cycle[2]; the check above keeps the
  // index in range.
  Game::Instance()->SwapWorld(cycle[static_cast<std::size_t>(level - 1)]);
  World* world = Game::World();
  if (world == nullptr) {
    Log::Error("World {0} of the level cycle cannot be shown", ToString(cycle[static_cast<std::size_t>(level - 1)]));
    return false;
  }
  world->IsMoving = true;
  world->StartSpawning();
  StartSteed();
  Game::Audio().PlayMusic(world->Soundtrack());
  // The level's day and night, as in a run.
  if (world->IsSunMoonEnabled()) {
    PrefabDatabase& prefabs = Game::Prefabs();
    GameObject* dayNight = prefabs.TryGetInstance(EPrefab::DayNightObjects);
    if (dayNight == nullptr) {
      dayNight = prefabs.InstantiatePrefab(EPrefab::DayNightObjects, nullptr);
    }
    // A missing controller only skips the sequence; the call still returns true.
    if (auto* sun = dayNight != nullptr ? dayNight->GetComponent<SunMoonController>() : nullptr) {
      sun->StartSequence(Game::LevelLength());
    }
  }
  Log::Info("[WORLD] Showing level {0} of loop {1} in {2}", level, loop, world->GetGameObject().GetName());
  return true;
}

}  // namespace kolva
