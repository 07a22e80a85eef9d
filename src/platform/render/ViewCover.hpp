#pragma once

#include "platform/math/Vec2.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Handle.hpp"

namespace kolva {

class ComponentRegistry;
class SpriteRenderer;

/// Keeps a static picture reaching the edge of the camera's view on screens
/// taller than it was drawn for (a 16:9 picture on a 4:3, 3:2 or 16:10
/// screen), so that no band of the clear colour shows above or below it.
/// On the object of a SpriteRenderer, in one of two ways:
///
///  - stretch ("keep": "Bottom" or "Top"): the picture is scaled vertically
///    about the edge it keeps until its other edge reaches the view's edge
///    (never below its authored scale): for plain pictures, a sky's gradient
///    or the strata of the soil, where a stretch shows nothing;
///  - caps ("above", "below": objects inside it, inactive in the template):
///    pictures drawn to continue this one past its top or bottom edge, each
///    shown only while the view reaches past that edge.
///
/// The view is the main camera's (the device's aspect ratio, the camera's
/// position; the world's origin without a camera). Where the picture
/// already reaches the view's edges (16:9 and wider) nothing changes: the
/// object keeps its authored position and scale and the caps stay hidden.
/// Looked at when enabled and in every late step; the scene changes only
/// when the view's height does.
class ViewCover final : public Component {
  KOLVA_COMPONENT(ViewCover, Component)

 public:
  /// Which edge a stretch keeps in place; None: no stretch (caps only).
  enum class Keep { None, Bottom, Top };

  void SetKeep(Keep keep) { m_Keep = keep; }
  Keep GetKeep() const { return m_Keep; }
  /// The caps shown past the top and bottom edges (either may be empty);
  /// template data writes them in place (references resolve once the
  /// object tree is built).
  Handle<GameObject>& CapAbove() { return m_Above; }
  Handle<GameObject>& CapBelow() { return m_Below; }

  /// The vertical scale the stretch gives now (1 when none is needed).
  float GetStretch() const { return m_Stretch; }

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

  /// Registers "ViewCover" for templates: "keep" ("None", "Bottom", "Top";
  /// default None), "above" and "below" (objects of the template, optional).
  static void Register(ComponentRegistry& registry);

 private:
  /// Fits the picture to a view of `viewBottom` to `viewTop` (world y).
  void Fit(float viewBottom, float viewTop);

  Keep m_Keep = Keep::None;
  Handle<GameObject> m_Above;
  Handle<GameObject> m_Below;
  Handle<SpriteRenderer> m_Renderer;
  /// The authored local position and scale, taken when the component wakes.
  Vec2 m_LocalPosition;
  Vec2 m_LocalScale{1.0f, 1.0f};
  float m_Stretch = 1.0f;
  /// The view the picture was last fitted to (NaN before the first fit).
  float m_LastViewHeight = -1.0f;
  float m_LastViewCenter = 0.0f;
};

}  // namespace kolva
