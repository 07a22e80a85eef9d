/*
 * Makes VideoPlayer available to templates through the component registry.
 */
#include "platform/video/VideoComponents.hpp"

#include "platform/video/VideoPlayer.hpp"

namespace kolva {

void RegisterVideoComponents(ComponentRegistry& registry) {
  VideoPlayer::Register(registry);
}

}  // namespace kolva
