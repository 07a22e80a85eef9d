#pragma once

namespace kolva {

class Renderer;

/// Something that brings the textures it owns up to date before each frame
/// is drawn (the video players' frames). Registered with
/// RenderSystem::AddTextureProducer by its owner, who removes it
/// (RemoveTextureProducer) before it is destroyed.
class TextureProducer {
 public:
  TextureProducer() = default;
  TextureProducer(const TextureProducer&) = delete;
  TextureProducer& operator=(const TextureProducer&) = delete;
  virtual ~TextureProducer() = default;

  /// Called at the start of every RenderFrame, before anything is drawn. May
  /// create textures and draw into its own render targets; leaves the
  /// renderer's target as it found it.
  virtual void ProduceTextures(Renderer& renderer) = 0;
  /// Frees every texture it made through a renderer (from
  /// RenderSystem::ReleaseRenderResources, before that renderer goes); the
  /// next ProduceTextures makes them again.
  virtual void ReleaseRenderResources() = 0;
};

}  // namespace kolva
