#pragma once

namespace kolva {

class ComponentRegistry;

/// Registers the drawing components for templates: SpriteRenderer, Animator
/// and Camera, each with the fields its own Register lists. Sprite and
/// controller names are looked up when the object awakes; a missing one is
/// an error naming the expected file.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace kolva
