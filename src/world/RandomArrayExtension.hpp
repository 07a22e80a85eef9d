#pragma once

#include <vector>

#include "platform/math/Random.hpp"

namespace kolva {

/// Random picks from containers with the game's random source.
struct RandomArrayExtension final {
  /// The element at a uniform index in [0, size); the element type's default
  /// (none, 0 for numbers) for an empty container.
  template <class T>
  static T GetRandomElement(const std::vector<T>& list, Random& random) {
    if (list.empty()) {
      return T{};
    }
    return list[static_cast<std::size_t>(random.Range(0, static_cast<int>(list.size())))];
  }
};

}  // namespace kolva
