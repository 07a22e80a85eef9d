/*
 * Each function hands the TweenManager a getter, a setter, an end value and a duration, together
 * with the handle of the element's object as owner. No start value is passed; the current one is
 * available through the getter. The lambdas hold a plain pointer to the component, so the owner
 * handle must be that of the component's own object.
 */
#include "platform/ui/UiTween.hpp"

#include "platform/scene/GameObject.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"

namespace kolva {

TweenHandle UiTween::Color(TweenManager& tweens, Graphic& graphic, kolva::Color end, float duration) {
  Graphic* g = &graphic;  // the tween dies with the object, so the pointer is never left dangling
  return tweens.To(graphic.GetGameObject().GetHandle(), std::function<kolva::Color()>([g]() { return g->GetColor(); }),
                   std::function<void(kolva::Color)>([g](kolva::Color c) { g->SetColor(c); }), end, duration);
}

// Reads and writes only the alpha, so red, green and blue can be changed by other code while this
// runs.
TweenHandle UiTween::Alpha(TweenManager& tweens, Graphic& graphic, float alpha, float duration) {
  Graphic* g = &graphic;
  return tweens.To(graphic.GetGameObject().GetHandle(), std::function<float()>([g]() { return g->GetColor().a; }),
                   std::function<void(float)>([g](float a) { g->SetAlpha(a); }), alpha, duration);
}

TweenHandle UiTween::SizeDelta(TweenManager& tweens, RectTransform& rect, Vec2 end, float duration) {
  RectTransform* r = &rect;
  return tweens.To(rect.GetGameObject().GetHandle(), std::function<Vec2()>([r]() { return r->GetSizeDelta(); }),
                   std::function<void(Vec2)>([r](Vec2 v) { r->SetSizeDelta(v); }), end, duration);
}

TweenHandle UiTween::AnchoredPosition(TweenManager& tweens, RectTransform& rect, Vec2 end, float duration) {
  RectTransform* r = &rect;
  return tweens.To(rect.GetGameObject().GetHandle(), std::function<Vec2()>([r]() { return r->GetAnchoredPosition(); }),
                   std::function<void(Vec2)>([r](Vec2 v) { r->SetAnchoredPosition(v); }), end, duration);
}

TweenHandle UiTween::AnchoredPositionY(TweenManager& tweens, RectTransform& rect, float endY, float duration) {
  RectTransform* r = &rect;
  return tweens.To(rect.GetGameObject().GetHandle(),
                   std::function<float()>([r]() { return r->GetAnchoredPosition().y; }),
                   std::function<void(float)>([r](float y) {
                     // x is read afresh on each call instead of captured at the start: if other
                     // code moves x from 10 to 30 during the tween, the next call writes 30 back
                     // and not 10.
                     r->SetAnchoredPosition({r->GetAnchoredPosition().x, y});
                   }),
                   endY, duration);
}

}  // namespace kolva
