/*
 * Hands out component class ids from one shared atomic counter.
 */
#include "platform/scene/ComponentType.hpp"

#include <atomic>

namespace kolva {

ComponentTypeId NextComponentTypeId() {
  static std::atomic<ComponentTypeId> next{1};
  // Yields the value before adding: 1, then 2.
  return next.fetch_add(1);
}

}  // namespace kolva
