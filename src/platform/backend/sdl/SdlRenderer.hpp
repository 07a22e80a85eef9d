#pragma once

// Private to the backends: includes SDL.

#include <SDL.h>

#include "platform/backend/sdl/SdlFontLibrary.hpp"
#include "platform/backend/sdl/SdlSvgRasterizer.hpp"
#include "platform/render/Renderer.hpp"

namespace kolva {

/// A texture living in an SDL_Renderer. Owns the SDL_Texture.
class SdlTexture final : public Texture {
 public:
  SdlTexture(SDL_Texture* texture, int width, int height, bool renderTarget);
  ~SdlTexture() override;
  SDL_Texture* GetNative() const { return m_Texture; }

 private:
  SDL_Texture* m_Texture;
};

/// The drawing layer over an SDL_Renderer (a window's, or a software
/// renderer on a surface), with SDL_image's SVG engine and SDL2_ttf's fonts.
/// Does not own the SDL_Renderer: the backend does, and keeps it alive
/// longer than this object and every texture it made.
class SdlRenderer final : public Renderer {
 public:
  explicit SdlRenderer(SDL_Renderer* renderer);

  SDL_Renderer* GetNative() const { return m_Renderer; }

  int GetOutputWidth() const override;
  int GetOutputHeight() const override;
  std::unique_ptr<Texture> CreateTexture(const std::uint32_t* argb, int width, int height, int pitchBytes) override;
  std::unique_ptr<Texture> CreateRenderTarget(int width, int height) override;
  std::unique_ptr<Texture> CreateStreamingTexture(int width, int height) override;
  bool UpdateTexture(Texture& texture, const std::uint32_t* argb, int pitchBytes) override;
  void SetRenderTarget(Texture* target) override;
  Texture* GetRenderTarget() const override { return m_Target; }
  void Clear(Color color) override;
  void FillRect(const RectF& rect, Color color) override;
  void DrawTexture(const Texture& texture, const TextureDraw& draw) override;
  void SetClipRect(const RectF& rect) override;
  bool ReadPixels(PixelImage& out) override;
  const SvgRasterizer* GetSvgRasterizer() const override { return &m_Svg; }
  FontLibrary* GetFontLibrary() override { return &m_Fonts; }

 private:
  SDL_Renderer* m_Renderer;
  SdlSvgRasterizer m_Svg;
  SdlFontLibrary m_Fonts;
  Texture* m_Target = nullptr;
};

}  // namespace kolva
