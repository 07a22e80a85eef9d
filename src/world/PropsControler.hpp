#pragma once

#include <string_view>

#include "platform/render/SpriteRenderer.hpp"
#include "platform/scene/templates/TemplateRef.hpp"
#include "world/AObjectPoolControler.hpp"

namespace kolva {

/// The props layer: one pool per decoration sprite of the level, each
/// holding clones of one plain sprite template (Prefab) that show the
/// decoration, spawned at the spawn line by weight (the unnormalised walk of
/// the base) and recycled at the recycling line. The World builds the pools
/// once, on its first activation.
class PropsControler final : public AObjectPoolControler<SpriteRenderer> {
 public:
  /// The template of a plain prop: an object with a SpriteRenderer.
  TemplateRef Prefab;

  /// AddNewObject(Prefab, sprite, ...).
  void AddNewObject(std::string_view sprite, float probability, bool spawn, bool use);
  /// Appends a pool of weight `probability` under Parent that lists
  /// `prefab` twice and holds two clones showing the sprite named `sprite`
  /// (free, or in play with `use`). `spawn` must be true; without it the
  /// pool only lists the template.
  void AddNewObject(const TemplateRef& prefab, std::string_view sprite, float probability, bool spawn, bool use);
  /// Like the base, but the new pool's Parent stays unset until the next Init.
  void AddNewPool(const TemplateRef& prefab, float probability, bool spawn, bool use) override;
  /// Like the base; the new clones show their pool's decoration.
  void Prewarm(std::size_t count) override;
  /// Picks a pool by weight and spawns from it at the spawn line; a fresh
  /// clone (the pool had no free object) takes the sprite of the pool's
  /// first object in play.
  Handle<SpriteRenderer> SpawnObject() override;
};

}  // namespace kolva
