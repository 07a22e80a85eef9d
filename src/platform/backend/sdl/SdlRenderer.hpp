#pragma once

// Private to the backends: includes SDL.

#include <SDL.h>

#include <utility>

#include "platform/backend/sdl/SdlFontLibrary.hpp"
#include "platform/backend/sdl/SdlSvgRasterizer.hpp"
#include "platform/render/Renderer.hpp"

namespace kolva {

/// A texture living in an SDL_Renderer. Owns the SDL_Texture.
class SdlTexture final : public Texture {
 public:
  SdlTexture(SDL_Texture* texture, int width, int height, bool renderTarget, bool readable);
  ~SdlTexture() override;
  SDL_Texture* GetNative() const { return m_Texture; }
  /// Keeps what the renderer measured of its pixels.
  void AdoptCoverage(TextureCoverage coverage) { SetCoverage(std::move(coverage)); }
  /// The filter it is sampled with now (SdlRenderer switches it).
  SDL_ScaleMode GetScaleMode() const { return m_ScaleMode; }
  void SetScaleMode(SDL_ScaleMode mode) const;
  /// Whether its pixels can be read back (SDL_LockTexture: a streaming
  /// texture of the software renderer), which lets SdlRenderer copy them
  /// onto the output itself.
  bool IsReadable() const { return m_Readable; }

 private:
  SDL_Texture* m_Texture;
  bool m_Readable;
  mutable SDL_ScaleMode m_ScaleMode = SDL_ScaleModeLinear;
};

/// The drawing layer over an SDL_Renderer (a window's, or a software
/// renderer on a surface), with SDL_image's SVG engine and SDL2_ttf's fonts.
///
/// A texture drawn pixel for pixel (unrotated, unstretched, on whole
/// pixels) is sampled without filtering, which is the same picture and far
/// cheaper on a software GL, and is drawn in the pieces its coverage gives:
/// opaque ones copied without blending, empty ones left out; all its opaque
/// pieces go first, then the see-through ones, so SDL batches each run into
/// one draw call (two calls a picture, whatever its pieces). On the
/// software renderer's window (32-bit XRGB) those pieces are copied and
/// blended by our own loops (SurfaceBlit) straight onto the surface, after
/// whatever SDL has queued.
/// Does not own the SDL_Renderer: the backend does, and keeps it alive
/// longer than this object and every texture it made.
class SdlRenderer final : public Renderer {
 public:
  /// `outputSurface`: the surface a software renderer made on one draws
  /// on (the offscreen output), owned by the backend; a window's software
  /// renderer finds its window's surface itself.
  explicit SdlRenderer(SDL_Renderer* renderer, SDL_Surface* outputSurface = nullptr);

  SDL_Renderer* GetNative() const { return m_Renderer; }

  int GetOutputWidth() const override;
  int GetOutputHeight() const override;
  std::unique_ptr<Texture> CreateTexture(const std::uint32_t* argb, int width, int height, int pitchBytes) override;
  std::unique_ptr<Texture> CreateMeasuredTexture(const std::uint32_t* argb, int width, int height, int pitchBytes,
                                                 TextureCoverage coverage) override;
  std::unique_ptr<Texture> CreateTextureForRows(int width, int height, TextureCoverage coverage) override;
  bool WriteTextureRows(Texture& texture, const std::uint32_t* argb, int pitchBytes, int firstRow, int rows) override;
  std::unique_ptr<Texture> CreateRenderTarget(int width, int height) override;
  std::unique_ptr<Texture> CreateStreamingTexture(int width, int height) override;
  bool UpdateTexture(Texture& texture, const std::uint32_t* argb, int pitchBytes) override;
  void SetRenderTarget(Texture* target) override;
  Texture* GetRenderTarget() const override { return m_Target; }
  /// Held back until the next thing drawn, read or presented; not done at
  /// all when that is an opaque picture covering the whole target.
  void Clear(Color color) override;
  void FillRect(const RectF& rect, Color color) override;
  void DrawTexture(const Texture& texture, const TextureDraw& draw) override;
  void SetClipRect(const RectF& rect) override;
  bool ReadPixels(PixelImage& out) override;
  bool CanMultiplyOutput() const override;
  void MultiplyOutput(Color color) override;
  const SvgRasterizer* GetSvgRasterizer() const override { return &m_Svg; }
  FontLibrary* GetFontLibrary() override { return &m_Fonts; }

  /// Carries out a clear still held back (see Clear): before the frame is
  /// presented or its pixels are read past this object.
  void FlushClear();

 private:
  /// Whether drawing `native` as `draw` from `source` to `to` replaces every
  /// pixel of the target: an opaque picture over the whole of it, unclipped.
  /// `column`: a texture one texel wide stretched across `to`, row for row.
  bool CoversTarget(const SdlTexture& texture, const RectF& source, const RectF& to, const TextureDraw& draw,
                    bool pixelForPixel, bool column, Uint8 alpha) const;
  /// Draws the part `source` of `native` at `destination`.
  void Copy(SDL_Texture* native, const RectF& source, const RectF& destination, const TextureDraw& draw);
  /// Samples `texture` with `mode` from now on; what was queued before keeps
  /// the filter it was queued with.
  void UseScaleMode(const SdlTexture& texture, SDL_ScaleMode mode);
  /// The pixels a software renderer draws the output on; nullptr for a GPU
  /// renderer, or a surface whose pixels are not 32 bits.
  SDL_Surface* GetOutputSurface() const;
  /// Whether the output is a software surface of 32-bit XRGB pixels.
  bool OutputIsXrgb() const;
  /// Draws the pieces of `coverage` of the part `source` placed pixel for
  /// pixel at `to` straight onto the output surface with our own copies
  /// (SurfaceBlit), within `bounds` and the clip rect. False when it cannot
  /// (a render target, a GPU or another format, a texture that cannot be
  /// read): then SDL draws it. With `spread` (a texture one texel wide, a
  /// column, drawn `spread` pixels wide at `to`, which is then 1 wide), each
  /// texel is spread across its row (SurfaceBlit::Spread).
  bool DrawOnOutput(const SdlTexture& texture, const TextureCoverage& coverage, const RectF& source, const RectF& to,
                    const RectF& bounds, const TextureDraw& draw, Uint8 alpha, int spread = 0);

  SDL_Renderer* m_Renderer;
  SDL_Surface* m_OutputSurface;
  bool m_Software;
  SdlSvgRasterizer m_Svg;
  SdlFontLibrary m_Fonts;
  Texture* m_Target = nullptr;
  /// A clear asked for and not yet done: the frame's first draw often covers
  /// the whole target with an opaque picture (the sky), and then the clear
  /// would only be painted over.
  bool m_ClearPending = false;
  SDL_Color m_ClearColor{0, 0, 0, 0};
};

}  // namespace kolva
