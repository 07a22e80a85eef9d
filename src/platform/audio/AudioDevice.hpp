#pragma once

#include <string>

namespace kolva {

/// A sound device that renders the AudioSystem's mixer on a thread of its
/// own (made by a backend, handed to AudioSystem::AttachDevice). Destroying
/// it stops its callbacks: when the destructor returns the mixer is no
/// longer read.
class AudioDevice {
 public:
  AudioDevice() = default;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
  virtual ~AudioDevice() = default;

  /// Name of the driver in use ("pulseaudio", "dummy"...).
  virtual const std::string& GetDriver() const = 0;
  /// Starts the callbacks (a device is made paused: nothing renders the
  /// mixer before the AudioSystem hands output over).
  virtual void Start() = 0;
};

}  // namespace kolva
