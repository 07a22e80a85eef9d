#pragma once

#include <string>

namespace kolva {

class VideoBackend;

/// Loads the video backend module (FFmpeg's decoder, in a shared library of
/// its own beside the game) once per process, the first time video is
/// needed, and keeps it loaded until the program ends. Loading it maps
/// FFmpeg's many libraries, which takes tens of milliseconds: the program
/// starts it on a worker thread early (VideoSystem), so nobody waits for it.
class VideoBackendModule final {
 public:
  /// The backend, loaded on the first call (which blocks until it is; later
  /// calls, and calls from other threads meanwhile, wait for that one).
  /// nullptr when the module cannot be loaded; `error` then says why, the
  /// same on every call. Any thread.
  /// The module is looked for beside the running program, then where the
  /// build put it.
  static const VideoBackend* Get(std::string& error);
};

}  // namespace kolva
