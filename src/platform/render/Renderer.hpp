#pragma once

#include <cstdint>
#include <memory>

#include "platform/math/Color.hpp"
#include "platform/math/Vec2.hpp"
#include "platform/render/PixelImage.hpp"
#include "platform/render/RenderTypes.hpp"
#include "platform/render/Texture.hpp"

namespace kolva {

class FontLibrary;
class SvgRasterizer;

/// How one texture is drawn by Renderer::DrawTexture.
struct TextureDraw final {
  /// Where, in pixels of the current render target (origin top-left).
  RectF destination;
  /// Which texels; empty: the whole texture.
  RectF source;
  /// Multiplies the texels; `a` is the opacity.
  Color color = Color::White();
  Flip flip = Flip::None;
  /// Degrees, clockwise on screen, about `pivot`.
  float rotation = 0.0f;
  /// The point rotated about, as a fraction of the destination (0.5, 0.5: centre).
  Vec2 pivot{0.5f, 0.5f};
  /// False: the texels replace what is below, alpha and all (faster; for an
  /// opaque picture such as the game image drawn with an opaque colour).
  bool blend = true;
};

/// The drawing layer every picture goes through (world sprites, UI images,
/// text). Made by a backend (a window's renderer, or an offscreen surface);
/// the backend owns it and it lives until the program ends (tests: until
/// their offscreen renderer goes). Main thread only, and only between the
/// steps (rendering never changes game state).
///
/// The order of a frame (RenderSystem::RenderFrame): the world is drawn into
/// the game image (a render target), then the game image is shown (by a UI
/// raw image, or by the RenderSystem when no UI shows it), then the overlay
/// drawers (the UI canvas) draw on top of the output, in their order.
class Renderer {
 public:
  Renderer() = default;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  virtual ~Renderer() = default;

  /// Size of the output (window drawable or offscreen surface) in pixels.
  virtual int GetOutputWidth() const = 0;
  virtual int GetOutputHeight() const = 0;

  /// A texture from straight-alpha pixels, one uint32 per pixel as 0xAARRGGBB
  /// (SDL's ARGB8888: what TTF_RenderUTF8_Blended gives). `pitchBytes`: bytes
  /// per row. Returns nullptr (after logging) when the backend refuses.
  virtual std::unique_ptr<Texture> CreateTexture(const std::uint32_t* argb, int width, int height, int pitchBytes) = 0;
  /// The same, for pixels whose `coverage` was measured already (made
  /// ahead on another thread), so the renderer need not measure them again.
  /// `coverage` is taken by value: a backend keeps it with the texture (this
  /// default drops it).
  // NOLINTBEGIN(performance-unnecessary-value-param)
  virtual std::unique_ptr<Texture> CreateMeasuredTexture(const std::uint32_t* argb, int width, int height,
                                                         int pitchBytes, TextureCoverage /*coverage*/) {
    return CreateTexture(argb, width, height, pitchBytes);
  }
  /// A texture of `width` × `height` whose pixels are written a band of
  /// rows at a time (WriteTextureRows), with `coverage` measured already: a
  /// big picture made ahead, so that no one frame copies all of it. It is
  /// not drawn before every row is written. nullptr where the backend
  /// cannot (this default): then the picture is made whole.
  virtual std::unique_ptr<Texture> CreateTextureForRows(int /*width*/, int /*height*/, TextureCoverage /*coverage*/) {
    return nullptr;
  }
  // NOLINTEND(performance-unnecessary-value-param)
  /// Writes rows `firstRow` to `firstRow + rows - 1` of a texture made by
  /// CreateTextureForRows from straight-alpha pixels (`argb` is the
  /// picture's first row, rows `pitchBytes` apart). False on failure.
  virtual bool WriteTextureRows(Texture& /*texture*/, const std::uint32_t* /*argb*/, int /*pitchBytes*/,
                                int /*firstRow*/, int /*rows*/) {
    return false;
  }
  /// A texture that can be drawn into (SetRenderTarget), cleared transparent.
  virtual std::unique_ptr<Texture> CreateRenderTarget(int width, int height) = 0;
  /// A texture whose pixels are replaced often (a video's frames) by
  /// UpdateTexture, opaque black until then. nullptr (after logging) when the
  /// backend refuses.
  virtual std::unique_ptr<Texture> CreateStreamingTexture(int width, int height) = 0;
  /// Replaces every pixel of `texture` (made by CreateStreamingTexture) with
  /// straight-alpha 0xAARRGGBB pixels of its size, rows `pitchBytes` apart.
  /// False (after logging) on failure. Allocates nothing.
  virtual bool UpdateTexture(Texture& texture, const std::uint32_t* argb, int pitchBytes) = 0;

  /// Draws into `target` (made by CreateRenderTarget) from now on; nullptr: the
  /// output. The target must outlive its use; RenderTargetScope restores it.
  virtual void SetRenderTarget(Texture* target) = 0;
  /// The current target, nullptr for the output.
  virtual Texture* GetRenderTarget() const = 0;
  /// Size in pixels of the current target.
  int GetTargetWidth() const;
  int GetTargetHeight() const;

  /// Fills the whole current target with `color` (no blending).
  virtual void Clear(Color color) = 0;
  /// Fills `rect` with `color`, alpha-blended.
  virtual void FillRect(const RectF& rect, Color color) = 0;
  /// Draws a texture made by this renderer, alpha-blended.
  virtual void DrawTexture(const Texture& texture, const TextureDraw& draw) = 0;
  /// Limits drawing to `rect` on the current target; an empty rect: no limit.
  virtual void SetClipRect(const RectF& rect) = 0;

  /// Whether MultiplyOutput works now, and costs less than modulating each
  /// draw by the colour: a renderer that draws on the CPU, with no render
  /// target set. A GPU modulates for nothing, so it says false.
  virtual bool CanMultiplyOutput() const { return false; }
  /// Multiplies the colour of the output's pixels (within the clip rect)
  /// by `color`, its alpha unused: what is drawn so far, tinted in one pass.
  /// Only when CanMultiplyOutput.
  virtual void MultiplyOutput(Color color) { (void)color; }

  /// Reads the current target's pixels (before presenting). False on failure.
  virtual bool ReadPixels(PixelImage& out) = 0;

  /// The backend's SVG engine, which rasterises sprites into pixels for this
  /// renderer's textures; lives as long as the renderer. nullptr: sprites
  /// draw nothing.
  virtual const SvgRasterizer* GetSvgRasterizer() const = 0;
  /// The backend's TrueType faces for text drawn through this renderer;
  /// they live as long as the renderer. nullptr: text draws nothing.
  virtual FontLibrary* GetFontLibrary() = 0;

  /// Whether a texture drawn pixel for pixel goes in the pieces of its
  /// coverage (TextureCoverage: opaque ones unblended, empty ones left out),
  /// which is the default, or whole and blended, the same picture (tests
  /// compare the two).
  void SetDrawsByCoverage(bool byCoverage) { m_DrawsByCoverage = byCoverage; }
  bool DrawsByCoverage() const { return m_DrawsByCoverage; }

  const RenderStats& GetStats() const { return m_Stats; }
  void ResetStats() { m_Stats = {}; }

 protected:
  RenderStats m_Stats;
  bool m_DrawsByCoverage = true;
};

/// Sets a render target for the life of the scope and puts the previous one
/// back at its end.
class RenderTargetScope final {
 public:
  RenderTargetScope(Renderer& renderer, Texture* target)
      : m_Renderer(renderer), m_Previous(renderer.GetRenderTarget()) {
    m_Renderer.SetRenderTarget(target);
  }
  ~RenderTargetScope() { m_Renderer.SetRenderTarget(m_Previous); }
  RenderTargetScope(const RenderTargetScope&) = delete;
  RenderTargetScope& operator=(const RenderTargetScope&) = delete;

 private:
  Renderer& m_Renderer;
  Texture* m_Previous;
};

inline int Renderer::GetTargetWidth() const {
  const Texture* target = GetRenderTarget();
  return target != nullptr ? target->GetWidth() : GetOutputWidth();
}

inline int Renderer::GetTargetHeight() const {
  const Texture* target = GetRenderTarget();
  return target != nullptr ? target->GetHeight() : GetOutputHeight();
}

}  // namespace kolva
