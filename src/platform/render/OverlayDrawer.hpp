#pragma once

namespace kolva {

class Renderer;

/// Something drawn on top of the world after it (the UI canvas, the FPS
/// overlay). Registered with RenderSystem::AddOverlay by its owner, who
/// removes it (RemoveOverlay) before it is destroyed.
class OverlayDrawer {
 public:
  OverlayDrawer() = default;
  OverlayDrawer(const OverlayDrawer&) = delete;
  OverlayDrawer& operator=(const OverlayDrawer&) = delete;
  virtual ~OverlayDrawer() = default;

  /// Draws onto the renderer's output (the current target is the output).
  /// Called once per rendered frame, after the world and the game image.
  virtual void DrawOverlay(Renderer& renderer) = 0;
};

}  // namespace kolva
