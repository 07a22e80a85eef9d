#pragma once

#include <string>
#include <thread>
#include <vector>

#include "platform/engine/EngineSystem.hpp"
#include "platform/render/TextureProducer.hpp"

namespace kolva {

class Engine;
class RenderSystem;
class VideoPlayer;

/// The video facility of the engine: where clips are found, whether the
/// render waits for a late frame, the list of enabled VideoPlayers, and the
/// upload of their frames at the start of every rendered frame (it is a
/// texture producer of the RenderSystem). Added with Install, phase None:
/// players keep their own time in their Update.
///
/// The decoding library (FFmpeg) is a module loaded the first time video is
/// needed. Install starts loading it on a worker thread, so that the first
/// clip opened does not wait for it and the program's start does not either.
class VideoSystem final : public EngineSystem, public TextureProducer {
 public:
  struct Options {
    /// The folder a clip named without a folder is read from (the program
    /// passes the folder the build writes the generated clips to).
    std::string ClipDir;
    /// True: the render waits for the frame due at the playback time, so a
    /// run shows the same frames every time (headless runs, screenshots,
    /// tests). False: it shows the newest frame decoded and never waits (a
    /// window; a slow frame shows late).
    bool WaitForFrames = true;
    /// Starts loading the video module on a worker thread at Install.
    bool LoadModuleEarly = true;
  };

  explicit VideoSystem(Options options);
  /// Waits for the early module load, if it still runs.
  ~VideoSystem() override;

  /// Adds a VideoSystem to `engine` and registers it with the engine's
  /// RenderSystem when there is one (add that first). With a VideoSystem
  /// there already, returns that one unchanged.
  static VideoSystem& Install(Engine& engine, Options options);

  const std::string& GetClipDir() const { return m_Options.ClipDir; }
  bool WaitsForFrames() const { return m_Options.WaitForFrames; }
  /// The file a clip name stands for: `clip` inside the clip folder, or `clip`
  /// itself when it is an absolute path.
  std::string ResolveClip(const std::string& clip) const;

  /// Opens the clip at `path` and decodes every frame, as a data check does,
  /// without an engine. True when it plays to its end; otherwise `error`
  /// says what failed (without the file's name). Loads the video module
  /// (blocking) when it is not loaded yet.
  static bool CheckClip(const std::string& path, std::string& error);

  // TextureProducer: the enabled players draw their due frame into their
  // target textures.
  void ProduceTextures(Renderer& renderer) override;
  void ReleaseRenderResources() override;

  // Called by VideoPlayer on enable and disable.
  void Register(VideoPlayer& player);
  void Unregister(VideoPlayer& player);

 private:
  Options m_Options;
  std::thread m_ModuleLoad;
  std::vector<VideoPlayer*> m_Players;
  RenderSystem* m_Render = nullptr;  // the one it is registered with
};

}  // namespace kolva
