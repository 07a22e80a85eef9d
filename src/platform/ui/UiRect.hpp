#pragma once

#include "platform/math/Vec2.hpp"

namespace kolva {

/// A rectangle of the UI in canvas units: origin at the canvas's bottom-left
/// corner, x to the right, y up (as anchored positions are authored).
struct UiRect final {
  float x = 0.0f;  ///< left edge
  float y = 0.0f;  ///< bottom edge
  float width = 0.0f;
  float height = 0.0f;

  constexpr UiRect() = default;
  constexpr UiRect(float left, float bottom, float w, float h) : x(left), y(bottom), width(w), height(h) {}

  constexpr float XMin() const { return x; }
  constexpr float XMax() const { return x + width; }
  constexpr float YMin() const { return y; }
  constexpr float YMax() const { return y + height; }
  constexpr Vec2 Min() const { return {x, y}; }
  constexpr Vec2 Max() const { return {x + width, y + height}; }
  constexpr Vec2 Size() const { return {width, height}; }
  constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  /// Inside or on the left/bottom edge, outside on the right/top edge.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
  constexpr bool operator==(const UiRect&) const = default;
};

/// Pixel margins of the screen that UI inside the safe area keeps clear of
/// (a phone's notch, rounded corners). Left, top, right, bottom.
struct UiMargins final {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  constexpr bool operator==(const UiMargins&) const = default;
};

}  // namespace kolva
