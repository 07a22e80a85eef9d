#pragma once

#include "platform/math/Vec2.hpp"
#include "platform/render/RenderTypes.hpp"
#include "platform/scene/Component.hpp"
#include "platform/ui/UiRect.hpp"

namespace kolva {

class ComponentRegistry;
class Renderer;
class UiSystem;

/// How a canvas maps its units onto screen pixels.
enum class CanvasScaleMode : unsigned char {
  ConstantPixelSize,    ///< one canvas unit is one pixel
  ScaleWithScreenSize,  ///< the reference resolution is blended onto the screen by MatchWidthOrHeight
};

/// The root of a UI tree: a screen-space canvas covering the whole window,
/// drawn after the world, its objects in sibling order (a later sibling is
/// drawn above an earlier one). Put it on the tree's root object together
/// with a RectTransform; the UiSystem of the engine draws and hit-tests every
/// enabled canvas, lower sort orders first.
///
/// Units: the canvas is GetCanvasRect().width × height canvas units, origin
/// bottom-left, y up; one unit is GetScaleFactor() pixels.
class Canvas final : public Component {
  KOLVA_COMPONENT(Canvas, Component)

  /// Registers "Canvas" for templates: "referenceResolution" [w, h],
  /// "scaleMode" ("ConstantPixelSize", "ScaleWithScreenSize"),
  /// "matchWidthOrHeight" (0..1), "sortOrder"; every field optional.
  static void Register(ComponentRegistry& registry);

  /// The size the UI is authored for (default 1920 × 1080).
  Vec2 GetReferenceResolution() const { return m_ReferenceResolution; }
  void SetReferenceResolution(Vec2 resolution);
  CanvasScaleMode GetScaleMode() const { return m_ScaleMode; }
  void SetScaleMode(CanvasScaleMode mode) { m_ScaleMode = mode; }
  /// 0: scale by the width ratio, 1: by the height ratio, between: blended
  /// logarithmically (default 0.5).
  float GetMatchWidthOrHeight() const { return m_Match; }
  void SetMatchWidthOrHeight(float match);
  /// Canvases with a higher order are drawn later (above) and hit first; a
  /// change takes effect from the next step or frame.
  int GetSortOrder() const { return m_SortOrder; }
  void SetSortOrder(int order) { m_SortOrder = order; }

  /// The screen in pixels: the UiSystem's, or the reference resolution when
  /// the engine has none.
  Vec2 GetScreenSize() const;
  /// Pixels per canvas unit.
  float GetScaleFactor() const;
  /// The whole canvas in canvas units.
  UiRect GetCanvasRect() const;

  /// Canvas rectangle → pixel rectangle of the screen (origin top-left, y down).
  RectF ToScreen(const UiRect& rect) const;
  /// A screen pixel position (origin top-left) → canvas units.
  Vec2 ScreenToCanvas(Vec2 pixel) const;

  /// Pixels per canvas unit for a screen and reference size by the blend rule.
  static float ComputeScaleFactor(Vec2 screen, Vec2 reference, float match);

  /// Draws the tree onto `renderer`'s current target. UiSystem only.
  void Draw(Renderer& renderer, UiSystem& ui);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void DrawObject(Renderer& renderer, UiSystem& ui, GameObject& object, const UiRect& parentRect, float scale,
                  float screenHeight);

  Vec2 m_ReferenceResolution{1920.0f, 1080.0f};
  CanvasScaleMode m_ScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  float m_Match = 0.5f;
  int m_SortOrder = 0;
};

}  // namespace kolva
