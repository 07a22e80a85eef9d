#include "app/Showcase.hpp"

#include "app/UiShowcase.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/scene/GameObject.hpp"

namespace kolva {

namespace {

// Sorting layers of the showcase, back to front.
constexpr int SKY = 0;
constexpr int GROUND = 1;
constexpr int PROPS = 2;
constexpr int ACTORS = 3;

SpriteRenderer& AddSprite(Engine& engine, GameObject* parent, const char* name, const char* sprite, Vec2 position,
                          int layer, int order = 0) {
  GameObject& object = engine.GetScene().CreateObject(name, parent);
  object.GetTransform().SetPosition(position);
  auto& renderer = object.AddComponent<SpriteRenderer>();
  renderer.SetSpriteByName(sprite);
  renderer.SetSortingLayer(layer);
  renderer.SetSortingOrder(order);
  return renderer;
}

}  // namespace

void BuildShowcase(Engine& engine, const std::string& dataDir) {
  Scene& scene = engine.GetScene();
  GameObject& root = scene.CreateObject("Showcase");
  scene.CreateObject("Camera", &root).AddComponent<Camera>();

  // Sky: two clouds, one bigger and see-through.
  AddSprite(engine, &root, "Cloud", "cloud", {-6.5f, 4.0f}, SKY);
  SpriteRenderer& farCloud = AddSprite(engine, &root, "FarCloud", "cloud", {4.5f, 4.4f}, SKY);
  farCloud.GetTransform().SetLocalScale({1.5f, 1.5f});
  farCloud.SetColor({1.0f, 1.0f, 1.0f, 0.7f});

  // Ground: a strip of tiles, each butted against the last by its bounds.
  float x = -Camera::VIEW_WIDTH * 0.5f;
  for (int i = 0; i < 7; ++i) {
    SpriteRenderer& tile = AddSprite(engine, &root, "Ground", "ground", {x, -5.5f}, GROUND);
    const float width = tile.GetBounds().size.x;
    tile.GetTransform().SetPosition({x + width * 0.5f, -5.5f});
    x += width - 0.02f;
  }

  // Props and pickups.
  AddSprite(engine, &root, "Fence", "fence", {6.5f, -4.35f}, PROPS);
  for (int i = 0; i < 3; ++i) {
    AddSprite(engine, &root, "Apple", "apple", {1.0f + static_cast<float>(i) * 0.9f, -1.8f + (i == 1 ? 0.4f : 0.0f)},
              PROPS, i);
  }
  SpriteRenderer& carrot = AddSprite(engine, &root, "Carrot", "carrot", {-2.0f, -1.2f}, PROPS);
  carrot.GetTransform().SetLocalRotation(-25.0f);

  // The steed running, with its powerup glow half on.
  SpriteRenderer& steed = AddSprite(engine, &root, "Steed", "steed/run_0", {-6.0f, -3.78f}, ACTORS);
  steed.GetTransform().SetLocalScale({1.5f, 1.5f});
  auto& animator = steed.GetGameObject().AddComponent<Animator>();
  if (animator.SetControllerByName("steed")) {
    animator.Play("Run");
    animator.SetLayerWeight(1, 0.6f);
  }

  // A second steed, flipped and caught in a glitch; a third one tinted and
  // tumbling, half see-through.
  SpriteRenderer& ghost = AddSprite(engine, &root, "Ghost", "steed/glitch", {-3.0f, 2.6f}, ACTORS, 1);
  ghost.SetFlipX(true);
  SpriteRenderer& fallen = AddSprite(engine, &root, "Fallen", "steed/death", {-1.0f, -4.2f}, ACTORS, 2);
  fallen.SetColor({0.55f, 0.75f, 1.0f, 0.8f});

  AddUiShowcase(engine, dataDir);
}

}  // namespace kolva
