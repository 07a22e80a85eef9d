#pragma once

#include <memory>

#include "platform/video/VideoDecoder.hpp"

namespace kolva {

/// A library that decodes video, as the engine sees it: it makes decoders.
/// A backend lives in a module of its own that the engine loads when video is
/// first needed (VideoBackendModule), so that the program does not pay for
/// loading the library at start-up. It lives until the program ends.
class VideoBackend {
 public:
  VideoBackend() = default;
  VideoBackend(const VideoBackend&) = delete;
  VideoBackend& operator=(const VideoBackend&) = delete;
  virtual ~VideoBackend() = default;

  /// A name for messages ("FFmpeg 5.1.x").
  virtual const char* GetName() const = 0;
  /// A new decoder with no clip open; owned by the caller. Any thread.
  virtual std::unique_ptr<VideoDecoder> CreateDecoder() const = 0;
};

/// The function a backend module exports, by this name, with C linkage:
///   extern "C" const kolva::VideoBackend* KolvaVideoBackend();
/// It returns the module's one backend, which lives as long as the module.
using VideoBackendEntry = const VideoBackend* (*)();
inline constexpr const char* VIDEO_BACKEND_ENTRY = "KolvaVideoBackend";

}  // namespace kolva
