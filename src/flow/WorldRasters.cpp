#include "flow/WorldRasters.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "core/Game.hpp"
#include "core/PrefabDatabase.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SpriteAtlas.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"
#include "player/RunEffects.hpp"
#include "world/GameData.hpp"

namespace kolva {

namespace {

RenderSystem* FindRenderSystem() {
  Game* game = Game::Instance();
  return game != nullptr ? game->GetEngine().FindSystem<RenderSystem>() : nullptr;
}

void AddOnce(std::vector<const Sprite*>& sprites, const Sprite* sprite) {
  if (sprite != nullptr && std::find(sprites.begin(), sprites.end(), sprite) == sprites.end()) {
    sprites.push_back(sprite);
  }
}

/// Whether `name` is in the folder of a world other than `world` (a
/// fence's look in another world: "world3/fence" for "world1/").
bool IsOtherWorlds(std::string_view name, std::string_view world) {
  if (name.rfind("world", 0) != 0 || name.rfind(world, 0) == 0) {
    return false;
  }
  const std::size_t slash = name.find('/');
  return slash != std::string_view::npos && slash > 5 &&
         std::all_of(name.begin() + 5, name.begin() + static_cast<std::ptrdiff_t>(slash),
                     [](char c) { return c >= '0' && c <= '9'; });
}

/// What a level of world `prefab` spawns as it goes (the obstacles and
/// creatures of every level, in the looks of this world), added to `sprites`.
void AddSpawned(const RenderSystem& render, const TemplateLibrary& library, EPrefab prefab,
                std::vector<const Sprite*>& sprites) {
  const auto at = std::find(WORLD_PREFABS.begin(), WORLD_PREFABS.end(), prefab);
  const std::string folder = "world" + std::to_string((at - WORLD_PREFABS.begin()) + 1) + "/";
  std::vector<const Template*> kinds;
  for (const LevelData& level : Game::GameData().Worlds) {
    for (const ObstacleData& kind : *level.Obstacles) {
      const Template* tmpl = kind.Prefab.GetTemplate();
      if (tmpl != nullptr && std::find(kinds.begin(), kinds.end(), tmpl) == kinds.end()) {
        kinds.push_back(tmpl);
      }
    }
  }
  std::vector<const Sprite*> spawned;
  for (const Template* tmpl : kinds) {
    render.CollectSprites(*tmpl, library, spawned);
  }
  for (const Sprite* sprite : spawned) {
    if (!IsOtherWorlds(sprite->GetName(), folder)) {
      AddOnce(sprites, sprite);
    }
  }
}

}  // namespace

void WorldRasters::Hold(std::string_view key, EPrefab prefab) {
  RenderSystem* render = FindRenderSystem();
  if (render == nullptr) {
    return;
  }
  const PrefabDatabase& prefabs = Game::Prefabs();
  const TemplateLibrary* library = prefabs.GetTemplateLibrary();
  const Template* tmpl =
      library != nullptr ? library->Find(prefabs.GetTemplateName(static_cast<int>(prefab))) : nullptr;
  std::vector<const Sprite*> sprites;
  if (tmpl != nullptr) {
    // The next world is made ahead with what it shows as it comes in; the
    // rest (its night sky) once it is in play, long before the night.
    render->CollectSprites(*tmpl, *library, sprites, key == NEXT);
    if (IsWorld(prefab)) {
      AddSpawned(*render, *library, prefab, sprites);
    }
  }
  if (prefab == EPrefab::PlayerObject) {
    // The steed's run effects, made in code rather than named by its template.
    for (int kind = 0; kind < static_cast<int>(RunEffects::Kind::Count); ++kind) {
      AddOnce(sprites, render->GetSprites().Find(RunEffects::SpriteName(static_cast<RunEffects::Kind>(kind))));
    }
  }
  render->HoldSprites(key, std::move(sprites));
}

void WorldRasters::Release(std::string_view key) {
  if (RenderSystem* render = FindRenderSystem()) {
    render->ReleaseSprites(key);
  }
}

EPrefab WorldRasters::NextWorld(int level) {
  const std::vector<EPrefab>& cycle = Game::LevelCycle();
  if (cycle.empty()) {
    return WORLD_PREFABS.front();
  }
  const auto index = static_cast<std::size_t>(level < 1 ? 0 : level) % cycle.size();
  return cycle[index];
}

}  // namespace kolva
