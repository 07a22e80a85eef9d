#pragma once

#include <utility>

#include "platform/render/TextureCoverage.hpp"

namespace kolva {

/// A picture on the graphics side, made by a Renderer (CreateTexture,
/// CreateRenderTarget) and drawn only by the renderer that made it. The owner
/// of the unique_ptr owns the texture; it must be destroyed before its
/// renderer. Carries no backend types: the backend derives from it.
class Texture {
 public:
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  virtual ~Texture() = default;

  /// Size in pixels.
  int GetWidth() const { return m_Width; }
  int GetHeight() const { return m_Height; }
  /// Whether it can be passed to Renderer::SetRenderTarget.
  bool IsRenderTarget() const { return m_RenderTarget; }
  /// Where its pixels are opaque, see-through and empty, when the renderer
  /// measured them (textures made from pixels); nullptr when unknown (render
  /// targets, streamed pictures), which draws it whole.
  const TextureCoverage* GetCoverage() const { return m_HasCoverage ? &m_Coverage : nullptr; }

 protected:
  Texture(int width, int height, bool renderTarget) : m_Width(width), m_Height(height), m_RenderTarget(renderTarget) {}
  void SetCoverage(TextureCoverage coverage) {
    m_Coverage = std::move(coverage);
    m_HasCoverage = true;
  }

 private:
  int m_Width;
  int m_Height;
  bool m_RenderTarget;
  bool m_HasCoverage = false;
  TextureCoverage m_Coverage;
};

}  // namespace kolva
