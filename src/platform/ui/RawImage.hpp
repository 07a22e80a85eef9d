#pragma once

#include <memory>

#include "platform/ui/Graphic.hpp"
#include "platform/ui/UiRect.hpp"

namespace kolva {

class ComponentRegistry;
class RenderTexture;
class Texture;

/// A UI element that shows a texture as it is (a video frame, the game
/// image), stretched over the object's rectangle and tinted by its colour.
class RawImage final : public Graphic {
  KOLVA_COMPONENT(RawImage, Graphic)

  /// Registers "RawImage" for templates: "color", "showsGameImage",
  /// "raycastTarget"; every field optional.
  static void Register(ComponentRegistry& registry);

  /// The texture shown; not owned. Whoever owns it (a video player) clears it
  /// here, or hides this object, before releasing it. nullptr draws nothing.
  const Texture* GetTexture() const { return m_Texture; }
  void SetTexture(const Texture* texture) { m_Texture = texture; }

  /// Shows a render texture (a video player's target) instead of the texture
  /// above: looked at, not kept. Draws nothing while it has no pixels (not
  /// yet drawn into, or released) and once its owners have let it go.
  /// nullptr: back to the texture above.
  void SetRenderTexture(const std::shared_ptr<const RenderTexture>& texture);
  std::shared_ptr<const RenderTexture> GetRenderTexture() const { return m_RenderTexture.lock(); }

  /// Shows the render system's game image (the world of this frame) instead
  /// of a texture of its own; the render system then leaves it to this image.
  bool ShowsGameImage() const { return m_ShowsGameImage; }
  void SetShowsGameImage(bool shows);

  /// Part of the texture shown, as fractions of its size (x, y from the top-left).
  UiRect GetUvRect() const { return m_UvRect; }
  void SetUvRect(const UiRect& uv) { m_UvRect = uv; }

  void DrawGraphic(Renderer& renderer, UiSystem& ui, const RectF& screenRect, float scale) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void TellRenderSystem(bool shown);

  const Texture* m_Texture = nullptr;
  std::weak_ptr<const RenderTexture> m_RenderTexture;
  bool m_ShowsRenderTexture = false;
  UiRect m_UvRect{0.0f, 0.0f, 1.0f, 1.0f};
  bool m_ShowsGameImage = false;
  bool m_Live = false;  // between OnEnable and OnDisable
};

}  // namespace kolva
