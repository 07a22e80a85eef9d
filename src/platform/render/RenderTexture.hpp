#pragma once

#include <memory>

namespace kolva {

class Renderer;
class Texture;

/// A picture of a fixed size that the engine draws into between the steps
/// and UI raw images show: what a video player plays into
/// (VideoPlayer::SetTargetTexture, RawImage::SetRenderTexture). Game code
/// makes one with std::make_shared and hands it to whoever draws into it,
/// who keeps it; a raw image only looks at it.
///
/// Its pixels live on the graphics side. They are made when a frame is first
/// rendered with it, by whoever draws into it (Create), and freed by Release:
/// a released texture holds no graphics memory and shows nothing until
/// something draws into it again. The format is the renderer's (0xAARRGGBB,
/// 32 bits a pixel); there is no depth buffer, as the engine draws in 2D.
/// Main thread only.
class RenderTexture final {
 public:
  /// Sides are at least 1 pixel and at most MAX_SIDE.
  static constexpr int MAX_SIDE = 8192;

  RenderTexture(int width, int height);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int GetWidth() const { return m_Width; }
  int GetHeight() const { return m_Height; }

  /// The graphics-side texture: nullptr before Create and after Release.
  /// Valid until Release or until it is made again.
  Texture* GetTexture() const { return m_Texture.get(); }
  bool IsCreated() const { return m_Texture != nullptr; }

  /// Makes the graphics-side texture on `renderer` (cleared to transparent)
  /// when there is none, or the one there was made by another renderer.
  /// True when it was made now, so its content must be drawn again. Between
  /// the steps only (it uses the renderer).
  bool Create(Renderer& renderer);
  /// Frees the graphics-side texture; the next Create makes it again. Any
  /// time, also during a step.
  void Release();

 private:
  int m_Width;
  int m_Height;
  std::unique_ptr<Texture> m_Texture;
  const Renderer* m_Renderer = nullptr;  // the one that made m_Texture
};

}  // namespace kolva
