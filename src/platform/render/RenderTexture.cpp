/*
 * Creates a fixed-size render target on demand and remembers which renderer made it, so that
 * Create can tell a usable texture from a foreign one.
 */
#include "platform/render/RenderTexture.hpp"

#include <algorithm>

#include "platform/render/Renderer.hpp"
#include "platform/render/Texture.hpp"

namespace kolva {

RenderTexture::RenderTexture(int width, int height)
    : m_Width(std::clamp(width, 1, MAX_SIDE)), m_Height(std::clamp(height, 1, MAX_SIDE)) {}

RenderTexture::~RenderTexture() = default;

bool RenderTexture::Create(Renderer& renderer) {
  if (m_Texture != nullptr && m_Renderer == &renderer) {
    return false;
  }
  m_Texture = renderer.CreateRenderTarget(m_Width, m_Height);
  // A failed creation leaves both pointers null, so the next Create tries again.
  m_Renderer = m_Texture != nullptr ? &renderer : nullptr;
  return m_Texture != nullptr;
}

void RenderTexture::Release() {
  m_Texture.reset();
  m_Renderer = nullptr;
}

}  // namespace kolva
