#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.hpp"
#include "platform/audio/AudioSystem.hpp"

namespace kolva {

class Mixer;

/// An open SDL audio device (48 kHz, stereo, float) whose callback renders a
/// mixer on SDL's audio thread. The mixer must outlive the device; closing
/// joins SDL's audio thread.
class SdlAudioDevice final : public AudioDevice {
 public:
  /// An AudioSystem playing through SDL's default sound device. When none
  /// opens, falls back to SDL's dummy driver and then to offline output,
  /// logging one info line "[Audio] No sound device, running silent". With
  /// `driver` set (for instance "dummy") only that SDL driver is tried
  /// before offline output.
  static std::unique_ptr<AudioSystem> CreateSystem(const std::string& driver = {});

  /// The best device for `mixer` (SDL's default, else its dummy driver; only
  /// `driver` when one is named), paused, with the Output it gives; nullptr
  /// (Offline) when none opens. What happened goes to `log` as lines to
  /// write on the main thread (Attach writes them), and so do the sound
  /// library's own complaints (ALSA's "Unknown PCM default" without a sound
  /// card), which never reach stderr. Any one thread.
  static std::unique_ptr<SdlAudioDevice> OpenBest(Mixer& mixer, const std::string& driver, AudioSystem::Output& output,
                                                  std::vector<std::string>& log);
  /// Writes `log` and hands `device` (may be nullptr) to `system`. Main thread.
  static void Attach(AudioSystem& system, std::unique_ptr<SdlAudioDevice> device, AudioSystem::Output output,
                     const std::vector<std::string>& log);

  /// Opens a device with SDL's `driver` (empty: SDL's own choice) rendering
  /// `mixer`, paused until Start. nullptr when the driver or the device does
  /// not open; `reason` then says why.
  static std::unique_ptr<SdlAudioDevice> Open(Mixer& mixer, const std::string& driver, int bufferFrames,
                                              std::string& reason);

  /// Adopts the open SDL device `id` (Open builds these).
  SdlAudioDevice(std::uint32_t id, std::string driver) : m_Id(id), m_Driver(std::move(driver)) {}
  ~SdlAudioDevice() override;

  const std::string& GetDriver() const override { return m_Driver; }
  void Start() override;

 private:
  std::uint32_t m_Id;
  std::string m_Driver;
};

}  // namespace kolva
