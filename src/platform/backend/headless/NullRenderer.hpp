#pragma once

#include <memory>
#include <vector>

#include "platform/render/Renderer.hpp"

namespace kolva {

/// A renderer that draws nothing and counts what it is asked to do, for
/// tests that do not look at pixels (layout, draw order, raster counts) and
/// for runs that need no picture. Its textures are sizes without pixels; its
/// SVG engine gives transparent pictures of the size asked for; its fonts
/// measure every character half the pixel size wide and render nothing
/// visible. Lives as long as its owner; textures it made must go first.
class NullRenderer final : public Renderer {
 public:
  /// What the renderer was asked to do since it was made (or ResetCounts).
  struct Counts {
    int clears = 0;
    int fills = 0;
    int textureDraws = 0;
    int textures = 0;        ///< made from pixels, or for streaming
    int textureUpdates = 0;  ///< UpdateTexture calls
    int renderTargets = 0;   ///< made by CreateRenderTarget
    int targetChanges = 0;   ///< SetRenderTarget calls
    int reads = 0;           ///< ReadPixels calls
  };
  /// One texture draw, kept while recording.
  struct Draw {
    const Texture* texture = nullptr;
    const Texture* target = nullptr;  ///< nullptr: the output
    TextureDraw draw;
  };

  /// An output of `width` × `height` pixels.
  explicit NullRenderer(int width = 1280, int height = 720);
  ~NullRenderer() override;

  /// Resizes the output, as a window's does.
  void SetOutputSize(int width, int height);
  const Counts& GetCounts() const { return m_Counts; }
  void ResetCounts() { m_Counts = {}; }
  /// Keeps every texture draw from now on (off at first: no allocation per
  /// draw), or stops and forgets them.
  void SetRecording(bool recording);
  const std::vector<Draw>& GetDraws() const { return m_Draws; }

  int GetOutputWidth() const override { return m_Width; }
  int GetOutputHeight() const override { return m_Height; }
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
  /// Gives a transparent picture of the current target's size.
  bool ReadPixels(PixelImage& out) override;
  const SvgRasterizer* GetSvgRasterizer() const override;
  FontLibrary* GetFontLibrary() override;

 private:
  struct Parts;
  std::unique_ptr<Parts> m_Parts;  // the null SVG engine and fonts
  int m_Width;
  int m_Height;
  Texture* m_Target = nullptr;
  Counts m_Counts;
  std::vector<Draw> m_Draws;
  bool m_Recording = false;
};

}  // namespace kolva
