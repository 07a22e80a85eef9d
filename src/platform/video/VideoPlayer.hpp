#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/scene/Component.hpp"
#include "platform/video/VideoDecoder.hpp"

namespace kolva {

class ComponentRegistry;
class RenderTexture;
class Renderer;
class Texture;
class VideoStream;

/// Plays a video clip once, from its start, into a render texture that UI
/// raw images show: the splash's video logo. Needs the engine's VideoSystem
/// (VideoSystem::Install), which finds the clip and uploads the frames.
///
/// How a panel shows its clip, start to end. In its template, an object with
///   {"type": "VideoPlayer", "clip": "TarselLogo.mp4"}
/// and, inactive, an object with a RawImage whose rectangle has the clip's
/// shape (the logo is 4:3: 1440 × 1080 on a 1920 × 1080 canvas); the
/// program's VideoSystem reads clips from the build's generated folder. Then:
///   1. Ask the length while building the logo's sequence: it opens the
///      clip (its header, about a millisecond) and is 0 when the clip cannot
///      be played, so the wait below ends at once:
///        const float length = static_cast<float>(video.GetLength());
///   2. In the sequence's first callback, make the target and give it to the
///      player and the raw image, show the raw image's object, and start:
///        auto target = std::make_shared<RenderTexture>(1920, 1440);
///        video.SetTargetTexture(target);
///        rawImage.SetRenderTexture(target);
///        rawImage.GetGameObject().SetActive(true);
///        video.Play();
///   3. Wait `length` seconds of scaled time (sequence.AppendInterval(length));
///      a length of 0 means the clip was reported and the panel may skip the
///      logo at once.
///   4. In the last callback, hide the raw image's object and release the
///      target (the player keeps the object; Release frees its pixels):
///        rawImage.GetGameObject().SetActive(false);
///        video.GetTargetTexture()->Release();
///
/// Time: playback advances by the engine clock's scaled delta in Update, so
/// a pause holds the picture and a headless run or a replay shows the same
/// frame at the same step. The frame shown at a playback time t is the last
/// frame that starts at or before t; from the clip's length on, its last
/// frame stays. The clip is decoded a few frames ahead on a worker thread;
/// the step only counts time (no lock, no allocation); the frame due is
/// drawn into the target at the start of each rendered frame, fitted inside
/// it and centred, black around.
///
/// Errors: a clip that is missing, cut short or that cannot be decoded is
/// reported once, naming the file and what failed, when it is first needed
/// (GetLength, Prepare or Play); the player then has a length of 0 and Play
/// does nothing. A frame that fails to decode mid-clip is reported once in
/// the next Update; the last good frame stays.
class VideoPlayer final : public Component {
  KOLVA_COMPONENT(VideoPlayer, Component)

  /// Registers "VideoPlayer" for templates: "clip" (optional: the file name
  /// of a clip in the clip folder, such as "TarselLogo.mp4"; a path is refused).
  static void Register(ComponentRegistry& registry);

  VideoPlayer();
  ~VideoPlayer() override;

  /// The clip: a file name inside the VideoSystem's clip folder
  /// ("TarselLogo.mp4"), or an absolute path. Setting it stops playback and
  /// closes the clip that was open; it is opened again when needed.
  const std::string& GetClip() const { return m_Clip; }
  void SetClip(std::string clip);

  /// Opens the clip now, when it is not open yet (its header, on this thread).
  /// False when it cannot be played (reported the first time).
  bool Prepare();
  /// The clip's length in seconds (its frame count over its frame rate):
  /// what a caller waits for the clip to play. Opens the clip as Prepare
  /// does; 0 when it cannot be played.
  double GetLength();
  /// The clip's size, frame rate and frame count, as Prepare read them
  /// (all 0 when it cannot be played).
  VideoInfo GetClipInfo();

  /// The texture the frames are drawn into; shared with whoever made it.
  /// nullptr: frames are decoded but drawn nowhere.
  const std::shared_ptr<RenderTexture>& GetTargetTexture() const { return m_Target; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> target);

  /// Plays the clip from its first frame (again, when it played before). A
  /// clip that cannot be played leaves the player stopped.
  void Play();
  /// Stops playback and goes back to the start; the target keeps the frame
  /// it shows.
  void Stop();
  /// From Play until the clip's length has passed (or Stop).
  bool IsPlaying() const { return m_Playing; }
  /// Seconds of playback since Play (held at the length once it ends).
  double GetTime() const { return m_Time; }
  /// The index of the frame last drawn into the target (0 for the first),
  /// -1 before one is.
  std::int64_t GetShownFrame() const { return m_ShownFrame; }

  // Component hooks.
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Called by the VideoSystem between the steps.
  /// Draws the frame due at the playback time into the target (waiting for
  /// it with `wait`), when it changed or the target was made anew.
  void RenderFrame(Renderer& renderer, bool wait);
  /// Frees the textures made through the renderer (the frame texture, the
  /// target's pixels).
  void ReleaseRenderResources();

 private:
  enum class ClipState : std::uint8_t { Closed, Open, Failed };
  void Fail(const std::string& what);
  void DrawIntoTarget(Renderer& renderer);

  std::string m_Clip;
  std::string m_Path;  // the file m_Clip stands for, once opened
  ClipState m_State = ClipState::Closed;
  std::unique_ptr<VideoStream> m_Stream;
  std::shared_ptr<RenderTexture> m_Target;
  std::unique_ptr<Texture> m_Frame;  // the last frame uploaded, at the clip's size
  const Renderer* m_FrameRenderer = nullptr;
  double m_Time = 0.0;
  std::int64_t m_ShownFrame = -1;
  bool m_Playing = false;
  bool m_Started = false;      // Play was called since the clip was opened
  bool m_TargetStale = false;  // the target does not show m_Frame yet
  bool m_Registered = false;
};

}  // namespace kolva
