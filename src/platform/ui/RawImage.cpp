/*
 * Draws one of three sources over the element's rectangle: the game image first, then a render
 * texture, then the plain texture. The choice is made anew at each draw, and a chosen source that
 * has nothing to show does not fall back to the next. The render system is told when the game
 * image starts or stops being shown here, which depends on both the setting and whether the
 * component is enabled.
 */
#include "platform/ui/RawImage.hpp"

#include "platform/data/DataNode.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/RenderTexture.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/ui/UiSystem.hpp"

namespace kolva {

void RawImage::SetRenderTexture(const std::shared_ptr<const RenderTexture>& texture) {
  m_RenderTexture = texture;
  // The flag is kept apart because an expired weak pointer looks like one never set; without it, a
  // render texture let go by its owners would bring m_Texture back.
  m_ShowsRenderTexture = texture != nullptr;
}

void RawImage::SetShowsGameImage(bool shows) {
  // Only a change on an enabled component is passed on; while disabled the setting is just stored,
  // and OnEnable reports it.
  if (m_Live && shows != m_ShowsGameImage) {
    TellRenderSystem(shows);
  }
  m_ShowsGameImage = shows;
}

void RawImage::OnEnable() {
  m_Live = true;
  if (m_ShowsGameImage) {
    TellRenderSystem(true);
  }
}

void RawImage::OnDisable() {
  m_Live = false;
  if (m_ShowsGameImage) {
    TellRenderSystem(false);
  }
}

void RawImage::TellRenderSystem(bool shown) {
  if (RenderSystem* render = GetEngine().FindSystem<RenderSystem>()) {
    render->SetGameImageShownByUi(shown);
  }
}

void RawImage::DrawGraphic(Renderer& renderer, UiSystem& ui, const RectF& screenRect, float /*scale*/) {
  const Color color = GetDrawColor();
  if (color.a <= 0.0f || screenRect.IsEmpty()) {
    return;
  }
  if (m_ShowsGameImage) {
    if (RenderSystem* render = ui.GetRenderSystem()) {
      render->DrawGameImage(renderer, screenRect, {m_UvRect.x, m_UvRect.y, m_UvRect.width, m_UvRect.height}, color);
    }
    return;
  }
  const Texture* texture = m_Texture;
  if (m_ShowsRenderTexture) {
    const std::shared_ptr<const RenderTexture> target = m_RenderTexture.lock();
    texture = target != nullptr ? target->GetTexture() : nullptr;
  }
  if (texture == nullptr) {
    return;
  }
  const float tw = static_cast<float>(texture->GetWidth());
  const float th = static_cast<float>(texture->GetHeight());
  TextureDraw draw;
  draw.destination = screenRect;
  // Fractions become texels: an x of 0.5 on a texture 640 wide starts at texel 320.
  draw.source = {m_UvRect.x * tw, m_UvRect.y * th, m_UvRect.width * tw, m_UvRect.height * th};
  draw.color = color;
  renderer.DrawTexture(*texture, draw);
}

void RawImage::Register(ComponentRegistry& registry) {
  registry.Register<RawImage>("RawImage", [](RawImage& raw, ComponentData& data) {
    const DataNode& json = data.GetNode();
    raw.ReadGraphicFields(json);
    bool game = false;
    if (json.GetBool("showsGameImage", game, Presence::Optional)) {
      raw.SetShowsGameImage(game);
    }
  });
}

}  // namespace kolva
