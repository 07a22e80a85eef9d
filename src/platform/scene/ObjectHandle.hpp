#pragma once

#include <cstdint>
#include <functional>

namespace kolva {

/// Names a scene object by slot and generation. It stays cheap to copy and
/// safe to keep: once the object is destroyed (at the end of the step in
/// which Destroy was called) the scene resolves it as none.
struct ObjectHandle final {
  std::uint32_t index = UINT32_MAX;
  std::uint32_t generation = 0;

  bool IsNone() const { return index == UINT32_MAX; }
  bool operator==(const ObjectHandle&) const = default;
};

}  // namespace kolva
