/*
 * Passes one registry to each drawing component's own Register, so that templates can name sprite
 * renderers, animators, cameras and view covers.
 */
#include "platform/render/RenderComponents.hpp"

#include "platform/render/Animator.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/ViewCover.hpp"

namespace kolva {

void RegisterRenderComponents(ComponentRegistry& registry) {
  SpriteRenderer::Register(registry);
  Animator::Register(registry);
  Camera::Register(registry);
  ViewCover::Register(registry);
}

}  // namespace kolva
