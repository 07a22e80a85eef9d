/*
 * Keeps the list of enabled players and, when textures are due, has each one render its frame.
 * Install creates the system and hooks it to the RenderSystem, and the destructor undoes that
 * hook. The decoding module is reached through VideoBackendModule::Get, called early on a worker
 * thread and again by CheckClip, which decodes without a player.
 */
#include "platform/video/VideoSystem.hpp"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/engine/Engine.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/video/VideoBackend.hpp"
#include "platform/video/VideoBackendModule.hpp"
#include "platform/video/VideoPlayer.hpp"

namespace kolva {

VideoSystem::VideoSystem(Options options) : m_Options(std::move(options)) {
#if KOLVA_NO_THREADS
  m_Options.LoadModuleEarly = false;  // no thread to load it on (the web has no module anyway)
#endif
  if (m_Options.LoadModuleEarly) {
    // The lambda captures nothing, so the worker never touches this object.
    m_ModuleLoad = std::thread([] {
      std::string error;
      VideoBackendModule::Get(error);  // a failure is reported when a clip needs the module
    });
  }
}

VideoSystem::~VideoSystem() {
  if (m_Render != nullptr) {
    m_Render->RemoveTextureProducer(*this);
  }
  // Destroying a std::thread that is still joinable ends the program, so this joins even when the
  // load has long finished.
  if (m_ModuleLoad.joinable()) {
    m_ModuleLoad.join();
  }
}

VideoSystem& VideoSystem::Install(Engine& engine, Options options) {
  if (VideoSystem* existing = engine.FindSystem<VideoSystem>()) {
    return *existing;
  }
  VideoSystem& video = engine.AddSystem(std::make_unique<VideoSystem>(std::move(options)), StepPhase::None);
  if (RenderSystem* render = engine.FindSystem<RenderSystem>()) {
    render->AddTextureProducer(video);
    video.m_Render = render;
  }
  return video;
}

std::string VideoSystem::ResolveClip(const std::string& clip) const {
  const std::filesystem::path path(clip);
  // With ClipDir "clips", "a.mp4" becomes "clips/a.mp4"; with an empty ClipDir the name is
  // returned as given.
  if (path.is_absolute() || m_Options.ClipDir.empty()) {
    return clip;
  }
  return (std::filesystem::path(m_Options.ClipDir) / path).string();
}

bool VideoSystem::CheckClip(const std::string& path, std::string& error) {
  const VideoBackend* backend = VideoBackendModule::Get(error);
  if (backend == nullptr) {
    return false;
  }
  std::unique_ptr<VideoDecoder> decoder = backend->CreateDecoder();
  if (!decoder->Open(path, error)) {
    return false;
  }
  VideoFrameTime time;
  while (decoder->ReadFrame(time, error)) {
  }
  // The loop ends both at the last frame and on a failure; the error text tells them apart.
  return error.empty();
}

void VideoSystem::ProduceTextures(Renderer& renderer) {
  for (VideoPlayer* player : m_Players) {
    player->RenderFrame(renderer, m_Options.WaitForFrames);
  }
}

void VideoSystem::ReleaseRenderResources() {
  for (VideoPlayer* player : m_Players) {
    player->ReleaseRenderResources();
  }
}

void VideoSystem::Register(VideoPlayer& player) {
  // A second entry would render the player twice per frame.
  if (std::find(m_Players.begin(), m_Players.end(), &player) == m_Players.end()) {
    m_Players.push_back(&player);
  }
}

void VideoSystem::Unregister(VideoPlayer& player) {
  std::erase(m_Players, &player);
}

}  // namespace kolva
