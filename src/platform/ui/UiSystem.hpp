#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/EngineSystem.hpp"
#include "platform/math/Vec2.hpp"
#include "platform/render/OverlayDrawer.hpp"
#include "platform/render/RenderTypes.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/UiRect.hpp"

namespace kolva {

class Canvas;
class Engine;
class FontCache;
class GameObject;
class RenderSystem;
class Renderer;
class SpriteAtlas;

/// The UI facility of the engine: the screen size and safe area the canvases
/// lay out against, the fonts, the list of enabled canvases, the event
/// handling (presses, clicks, selection) and the drawing of every canvas on
/// top of the world.
///
/// Added with Install (StepPhase::Physics: it reads the input latched for
/// the step). When the engine has a RenderSystem, it draws as one of its
/// overlays; otherwise (headless without rendering) nothing is drawn, and
/// layout and events still work. Reach it with
/// `GetEngine().FindSystem<UiSystem>()`.
class Template;
class TemplateLibrary;

class UiSystem final : public EngineSystem, public OverlayDrawer {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;

  /// Adds a UiSystem to `engine` after its other Physics-phase systems, with
  /// the safe-area margins of the `--safe-area L,T,R,B` option (empty: none;
  /// a malformed one is reported and ignored), and registers it as an overlay
  /// of the RenderSystem when there is one. With a UiSystem there already,
  /// returns that one unchanged.
  static UiSystem& Install(Engine& engine, std::string_view safeAreaOption);

  /// Parses "L,T,R,B" pixel margins (non-negative numbers). False, leaving
  /// `out` as it was, when the text is not four such numbers.
  static bool ParseSafeArea(std::string_view text, UiMargins& out);
  /// Whether `margins` leave room on a `width` × `height` pixel output: the
  /// left and right ones add up to less than the width, the top and bottom
  /// ones to less than the height.
  static bool MarginsLeaveRoom(const UiMargins& margins, int width, int height);

  /// The window (or offscreen output) size in pixels. The program sets it at
  /// start and before the steps of every frame; drawing also takes it from
  /// the renderer. A zero size (a minimised window) is ignored.
  Vec2 GetScreenSize() const { return m_ScreenSize; }
  void SetScreenSize(Vec2 size);

  /// Margins of the screen outside the device's safe area, in pixels
  /// (desktop: none, or those of --safe-area).
  const UiMargins& GetSafeAreaMargins() const { return m_SafeArea; }
  void SetSafeAreaMargins(const UiMargins& margins) { m_SafeArea = margins; }
  /// The safe area in screen pixels (origin top-left).
  RectF GetSafeAreaRect() const;

  /// The event system of `engine`'s UiSystem, or nullptr without one (valid
  /// as long as the engine).
  static EventSystem* FindEventSystem(const Engine& engine);

  FontCache& GetFonts() { return *m_Fonts; }
  EventSystem& GetEventSystem() { return m_Events; }
  const EventSystem& GetEventSystem() const { return m_Events; }
  /// The render system's sprites, or nullptr without one.
  SpriteAtlas* GetSpriteAtlas() const;
  /// Has every image under `root`, shown or hidden, made ahead at the size
  /// it is laid out at now (Image::PrepareRaster): a card about to show.
  void PrepareImages(GameObject& root);
  /// Has the images of a tree not built yet from `tmpl` made ahead at the
  /// size the template gives them: an image whose RectTransform has one
  /// anchor point and a sizeDelta, drawn `scale` pixels a unit (its canvas's
  /// scale factor), at that size in pixels (an Image draws a raster of its
  /// exact size at once when it is ready).
  /// Images sized by their parent (stretched) are made as first drawn. For
  /// a screen whose first frame comes while a screen before it shows (the
  /// title behind the splash); what is made and then not drawn for a while
  /// goes as any raster. Between frames.
  void PrepareTemplateImages(const Template& tmpl, const TemplateLibrary& library, float scale);
  RenderSystem* GetRenderSystem() const;

  /// The topmost UI object under a screen position that catches presses (a
  /// raycast-target graphic or a button), over every canvas; nullptr when
  /// none. Valid for the current call.
  GameObject* Raycast(Vec2 screenPosition) const;

  /// Texts rasterised since the start (benchmarks: 0 more in a frame where
  /// no text changed).
  std::uint64_t GetTextRasterCount() const { return m_TextRasters; }
  void CountTextRaster() { ++m_TextRasters; }

  // Called by Canvas on enable / disable.
  void RegisterCanvas(Canvas& canvas);
  void UnregisterCanvas(Canvas& canvas);
  const std::vector<Canvas*>& GetCanvases() const { return m_Canvases; }

  /// Runs the event handling of the step.
  void OnStep(Engine& engine) override;
  /// Draws every enabled canvas, lower sort orders first.
  void DrawOverlay(Renderer& renderer) override;

 private:
  void SortCanvases();

  Engine& m_Engine;
  std::unique_ptr<FontCache> m_Fonts;
  EventSystem m_Events;
  std::vector<Canvas*> m_Canvases;  // by sort order, then order of enabling
  Vec2 m_ScreenSize{1280.0f, 720.0f};
  UiMargins m_SafeArea;
  std::uint64_t m_TextRasters = 0;
  bool m_Overlay = false;
};

}  // namespace kolva
