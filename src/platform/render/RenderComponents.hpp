#pragma once

namespace kolva {

class ComponentRegistry;

/// Registers the drawing components for templates:
///   {"type": "SpriteRenderer", "sprite": "steed/run_0", "color": ...,
///    "flipX": false, "flipY": false, "sortingLayer": 0, "sortingOrder": 0}
///   {"type": "Animator", "controller": "steed"}   (data/animators/steed.json)
///   {"type": "Camera"}
/// Sprite and controller names are looked up when the object awakes; a
/// missing one is an error naming the expected file.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace kolva
