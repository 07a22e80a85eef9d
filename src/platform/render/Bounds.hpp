/*
 * Stores a box as centre and full size, from which the corners, the half size and a point test are
 * derived.
 */
#pragma once

#include "platform/math/Vec2.hpp"

namespace kolva {

/// An axis-aligned box in world units.
struct Bounds final {
  Vec2 center;
  Vec2 size;

  constexpr Vec2 GetMin() const { return center - size * 0.5f; }
  constexpr Vec2 GetMax() const { return center + size * 0.5f; }
  constexpr Vec2 GetExtents() const { return size * 0.5f; }
  // Edges count as inside: with centre 0 and size 2, x = 1 is contained.
  constexpr bool Contains(Vec2 p) const {
    const Vec2 lo = GetMin();
    const Vec2 hi = GetMax();
    return p.x >= lo.x && p.y >= lo.y && p.x <= hi.x && p.y <= hi.y;
  }
};

}  // namespace kolva
