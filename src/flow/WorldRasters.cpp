#include "flow/WorldRasters.hpp"

#include <string>
#include <vector>

#include "core/Game.hpp"
#include "core/PrefabDatabase.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"

namespace kolva {

namespace {

RenderSystem* FindRenderSystem() {
  Game* game = Game::Instance();
  return game != nullptr ? game->GetEngine().FindSystem<RenderSystem>() : nullptr;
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
