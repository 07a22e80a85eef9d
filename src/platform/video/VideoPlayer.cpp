/*
 * Ties a clip's playback clock to its decoding stream and to the texture it is shown in. Prepare
 * opens the clip on demand, Play starts the stream, and Update advances m_Time and passes it on as
 * the playhead. RenderFrame runs apart from the steps: it takes the frame due at m_Time, uploads
 * it into m_Frame and draws that into the target. m_Started, m_Playing and m_TargetStale carry the
 * state between these two halves.
 */
#include "platform/video/VideoPlayer.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/data/AssetRef.hpp"
#include "platform/data/DataNode.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/render/RenderTexture.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Texture.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/video/VideoBackend.hpp"
#include "platform/video/VideoBackendModule.hpp"
#include "platform/video/VideoStream.hpp"
#include "platform/video/VideoSystem.hpp"

namespace kolva {

VideoPlayer::VideoPlayer() = default;

// Out of line: VideoStream and Texture are complete here.
VideoPlayer::~VideoPlayer() = default;

// Setting the same name again changes nothing, so it does not retry a clip that failed. Another
// name returns the state to Closed, which lets Prepare try once more.
void VideoPlayer::SetClip(std::string clip) {
  if (clip == m_Clip) {
    return;
  }
  Stop();
  m_Stream.reset();
  m_State = ClipState::Closed;
  m_Started = false;
  m_Clip = std::move(clip);
  m_Path.clear();
}

// Needs m_Path set beforehand, as the message names it.
void VideoPlayer::Fail(const std::string& what) {
  m_State = ClipState::Failed;
  m_Stream.reset();
  Log::Error("[Video] Clip {0}: {1}", m_Path, what);
}

bool VideoPlayer::Prepare() {
  // Open and Failed both hold until SetClip changes the clip, so a broken one is tried and logged
  // only once.
  if (m_State != ClipState::Closed) {
    return m_State == ClipState::Open;
  }
  const VideoSystem* system = GetEngine().FindSystem<VideoSystem>();
  m_Path = system != nullptr ? system->ResolveClip(m_Clip) : m_Clip;
  if (m_Clip.empty()) {
    // With no file to name, the message names the object instead.
    m_Path = "(none, on " + GetGameObject().GetName() + ")";
    Fail("no clip is set");
    return false;
  }
  if (system == nullptr) {
    Fail("cannot be played: the engine has no video system");
    return false;
  }
  std::string error;
  const VideoBackend* backend = VideoBackendModule::Get(error);
#ifdef __EMSCRIPTEN__
  if (backend == nullptr) {
    // The web build has no video module by design: what shows a clip goes
    // on without it (the splash shows its image logo).
    m_State = ClipState::Failed;
    Log::Info("[Video] Clip {0} is not played: this build has no video", m_Path);
    return false;
  }
#endif
  if (backend == nullptr) {
    Fail("cannot be played: " + error);
    return false;
  }
  m_Stream = VideoStream::Open(backend->CreateDecoder(), m_Path, error);
  if (m_Stream == nullptr) {
    Fail(error);
    return false;
  }
  m_State = ClipState::Open;
  return true;
}

double VideoPlayer::GetLength() {
  return Prepare() ? m_Stream->GetInfo().Length : 0.0;
}

VideoInfo VideoPlayer::GetClipInfo() {
  return Prepare() ? m_Stream->GetInfo() : VideoInfo{};
}

void VideoPlayer::SetTargetTexture(std::shared_ptr<RenderTexture> target) {
  m_Target = std::move(target);
  // Gives a new target the frame already uploaded, even when no newer one is due.
  m_TargetStale = true;
}

void VideoPlayer::Play() {
  if (!Prepare()) {
    return;
  }
  m_Stream->Start();
  m_Started = true;
  m_Playing = true;
  m_Time = 0.0;
}

void VideoPlayer::Stop() {
  // m_Started rather than m_Playing: a clip that ran to its end still has a started stream to
  // stop.
  if (m_Stream != nullptr && m_Started) {
    m_Stream->Stop();
  }
  m_Started = false;
  m_Playing = false;
  m_Time = 0.0;
}

void VideoPlayer::Awake() {
  if (VideoSystem* system = GetEngine().FindSystem<VideoSystem>()) {
    system->Register(*this);
    m_Registered = true;
  }
}

void VideoPlayer::Update() {
  // Checked before m_Playing, so a worker's failure is reported even after playback has stopped.
  // It does not stop the clock: time still runs to the clip's length.
  if (m_Stream != nullptr && m_Stream->HasError()) {
    Log::Error("[Video] Clip {0}: {1}", m_Path, m_Stream->TakeError());
  }
  if (!m_Playing) {
    return;
  }
  const double length = m_Stream->GetInfo().Length;
  // Clamped so that the end test below is met exactly: at 1.99 of 2.0 seconds, a delta of 0.03
  // gives 2.0.
  m_Time = std::min(m_Time + static_cast<double>(GetEngine().GetClock().GetDeltaTime()), length);
  m_Stream->SetPlayhead(m_Time);
  if (m_Time >= length) {
    m_Playing = false;  // the last frame stays; the worker has ended by itself
  }
}

// Disabling goes back to the start instead of pausing; enabling again needs a new Play.
void VideoPlayer::OnDisable() {
  Stop();
}

void VideoPlayer::OnDestroy() {
  if (m_Registered) {
    if (VideoSystem* system = GetEngine().FindSystem<VideoSystem>()) {
      system->Unregister(*this);
    }
    m_Registered = false;
  }
}

void VideoPlayer::RenderFrame(Renderer& renderer, bool wait) {
  // Without a target no frame is taken, so the worker fills its queue and then waits.
  if (m_Target == nullptr || m_Stream == nullptr || !IsActiveAndEnabled()) {
    return;
  }
  const VideoInfo& info = m_Stream->GetInfo();
  if (m_Frame == nullptr || m_FrameRenderer != &renderer) {
    m_Frame = renderer.CreateStreamingTexture(info.Width, info.Height);
    m_FrameRenderer = m_Frame != nullptr ? &renderer : nullptr;
    m_ShownFrame = -1;
    if (m_Frame == nullptr) {
      return;
    }
  }
  // Still true after the step that reaches the end has cleared m_Playing, so the last frame can be
  // fetched.
  if (m_Started) {
    if (const VideoFrameQueue::Frame* frame = m_Stream->AcquireFrame(m_Time, wait)) {
      // Must come before ReleaseFrame, which hands the slot back to the worker to overwrite. Rows
      // are packed: 960 pixels make a pitch of 3840 bytes.
      renderer.UpdateTexture(*m_Frame, frame->Pixels.get(), info.Width * 4);
      m_ShownFrame = frame->Time.Index;
      m_Stream->ReleaseFrame();
      m_TargetStale = true;
    }
  }
  // A target is made (again) only to show a frame: one released after the
  // clip ended stays released.
  if (m_TargetStale && m_ShownFrame >= 0) {
    m_Target->Create(renderer);
    if (m_Target->IsCreated()) {
      DrawIntoTarget(renderer);
    }
    m_TargetStale = false;
  } else if (m_Target->IsCreated() && m_Target->Create(renderer)) {
    DrawIntoTarget(renderer);  // made anew for another renderer
  }
}

void VideoPlayer::DrawIntoTarget(Renderer& renderer) {
  // Fitted inside the target and centred, black around: a clip of another
  // shape than its target is not stretched.
  const float targetW = static_cast<float>(m_Target->GetWidth());
  const float targetH = static_cast<float>(m_Target->GetHeight());
  const float frameW = static_cast<float>(m_Frame->GetWidth());
  const float frameH = static_cast<float>(m_Frame->GetHeight());
  // The smaller ratio keeps the whole frame inside. A 960 × 720 frame in a 1920 × 1080 target gets
  // min(2, 1.5) = 1.5, so it is drawn 1440 × 1080 at x 240, y 0.
  const float scale = std::min(targetW / frameW, targetH / frameH);
  TextureDraw draw;
  draw.destination = {std::round((targetW - frameW * scale) * 0.5f), std::round((targetH - frameH * scale) * 0.5f),
                      std::round(frameW * scale), std::round(frameH * scale)};
  draw.blend = false;
  RenderTargetScope scope(renderer, m_Target->GetTexture());
  renderer.Clear(Color::Black());
  renderer.DrawTexture(*m_Frame, draw);
}

// Leaves the stream and the playback time alone; the next RenderFrame that has a target makes the
// frame texture again.
void VideoPlayer::ReleaseRenderResources() {
  m_Frame.reset();
  m_FrameRenderer = nullptr;
  m_ShownFrame = -1;
  if (m_Target != nullptr) {
    m_Target->Release();
  }
}

void VideoPlayer::Register(ComponentRegistry& registry) {
  registry.Register<VideoPlayer>("VideoPlayer", [](VideoPlayer& player, ComponentData& data) {
    const DataNode& json = data.GetNode();
    std::string clip;
    if (!data.GetAssetName("clip", AssetKind::VideoClip, clip, Presence::Optional)) {
      return;
    }
    // Any ".." is refused, even inside a name such as "a..b.mp4". Only template data is checked
    // here; SetClip itself takes any path.
    if (clip.empty() || clip.find('/') != std::string::npos || clip.find('\\') != std::string::npos ||
        clip.find("..") != std::string::npos) {
      json.Child("clip").Error("expected the file name of a clip in the clip folder, such as \"TarselLogo.mp4\"");
      return;
    }
    player.SetClip(std::move(clip));
  });
}

}  // namespace kolva
