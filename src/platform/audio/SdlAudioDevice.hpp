#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace kolva {

class Mixer;

/// An open SDL audio device (48 kHz, stereo, float) whose callback renders
/// `mixer`. Private to the audio module; SDL stays in the .cpp file. The
/// mixer must outlive the device; closing joins SDL's audio thread.
class SdlAudioDevice final {
 public:
  /// Opens a device with SDL's `driver` (empty: SDL's own choice) and starts
  /// it. nullptr when the driver or the device does not open; `reason` then
  /// says why.
  static std::unique_ptr<SdlAudioDevice> Open(Mixer& mixer, const std::string& driver, int bufferFrames,
                                              std::string& reason);

  /// Adopts the open SDL device `id` (Open builds these).
  SdlAudioDevice(std::uint32_t id, std::string driver) : m_Id(id), m_Driver(std::move(driver)) {}
  ~SdlAudioDevice();
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  /// Name of the SDL driver in use ("pulseaudio", "dummy"...).
  const std::string& GetDriver() const { return m_Driver; }

 private:
  std::uint32_t m_Id;
  std::string m_Driver;
};

}  // namespace kolva
