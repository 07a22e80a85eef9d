/*
 * Ties the type names used in templates to lambdas that copy JSON fields into a component through
 * its setters. A setter runs only after its field was read successfully, so an absent optional
 * field leaves the component's own default in place.
 */
#include "platform/render/RenderComponents.hpp"

#include <string>
#include <vector>

#include "platform/data/DataNode.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"

namespace kolva {

void RegisterRenderComponents(ComponentRegistry& registry) {
  registry.Register<SpriteRenderer>("SpriteRenderer", [](SpriteRenderer& sr, ComponentData& data) {
    const DataNode& json = data.GetNode();
    std::string sprite;
    if (data.GetAssetName("sprite", AssetKind::Sprite, sprite, Presence::Optional)) {
      sr.SetSpriteName(std::move(sprite));
    }
    Color color;
    if (json.GetColor("color", color, Presence::Optional)) {
      sr.SetColor(color);
    }
    // One variable serves both flips: each setter is guarded by its own read, so the value left
    // from flipX does not reach flipY.
    bool flag = false;
    if (json.GetBool("flipX", flag, Presence::Optional)) {
      sr.SetFlipX(flag);
    }
    if (json.GetBool("flipY", flag, Presence::Optional)) {
      sr.SetFlipY(flag);
    }
    int value = 0;
    if (json.GetInt("sortingLayer", value, Presence::Optional)) {
      sr.SetSortingLayer(value);
    }
    if (json.GetInt("sortingOrder", value, Presence::Optional)) {
      sr.SetSortingOrder(value);
    }
  });
  registry.Register<Animator>("Animator", [](Animator& animator, ComponentData& data) {
    std::string controller;
    if (data.GetAssetName("controller", AssetKind::AnimatorController, controller, Presence::Required)) {
      animator.SetControllerName(std::move(controller));
    }
    // Optional starting weight of each layer (layer 1 is the overlay's opacity).
    DataNode weights;
    if (data.GetNode().GetArray("layerWeights", weights, Presence::Optional)) {
      // The 1.0 is only a filler, as every entry must be read before the list is accepted.
      std::vector<float> values(weights.Size(), 1.0f);
      bool ok = true;
      for (std::size_t i = 0; ok && i < values.size(); ++i) {
        // Stops at the first bad entry: [1, 1.5, 0] ends at index 1. An empty array passes and
        // hands over an empty list.
        ok = weights.At(i).ReadFloat(values[i]) && values[i] >= 0.0f && values[i] <= 1.0f;
      }
      if (ok) {
        animator.SetStartLayerWeights(std::move(values));
      } else {
        // One bad entry drops the whole list, so no layer starts with half-applied weights.
        weights.Error("expected an array of numbers from 0 to 1, one per layer");
      }
    }
  });
  // No reader: a camera takes no fields from its template.
  registry.Register<Camera>("Camera");
}

}  // namespace kolva
