#pragma once

#include "platform/math/Color.hpp"
#include "platform/math/Vec2.hpp"
#include "platform/tween/TweenHandle.hpp"

namespace kolva {

class Graphic;
class RectTransform;
class TweenManager;

/// Value animations of UI elements, made with the engine's TweenManager.
/// Each tween is owned by the element's object: once the object is gone the
/// tween dies without touching it. Set ease, callbacks and the like on the
/// returned handle.
class UiTween final {
 public:
  /// The graphic's colour to `end` over `duration` seconds.
  static TweenHandle Color(TweenManager& tweens, Graphic& graphic, kolva::Color end, float duration);
  /// The graphic's alpha alone to `alpha`.
  static TweenHandle Alpha(TweenManager& tweens, Graphic& graphic, float alpha, float duration);
  /// The rectangle's size delta to `end` (a wipe).
  static TweenHandle SizeDelta(TweenManager& tweens, RectTransform& rect, Vec2 end, float duration);
  /// The rectangle's anchored position to `end`.
  static TweenHandle AnchoredPosition(TweenManager& tweens, RectTransform& rect, Vec2 end, float duration);
  /// The anchored y alone (a logo sliding in, a sign dropping); x is left to others.
  static TweenHandle AnchoredPositionY(TweenManager& tweens, RectTransform& rect, float endY, float duration);
};

}  // namespace kolva
