#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioSystem.hpp"
#include "platform/engine/EngineSystem.hpp"

namespace kolva {

class SdlAudioDevice;

/// Opens the sound device on a thread of its own, so the game's start-up
/// and first frames do not wait for the audio drivers (which can take a
/// tenth of a second, more when there is no sound card), and hands it to
/// the AudioSystem at the first step after it opened. Until then the system
/// renders offline, and clips that play are decoded for the device to come.
/// Add it to the Engine after the AudioSystem, in any phase. A build without
/// threads (KOLVA_NO_THREADS, the web) opens the device in the constructor.
class SdlAudioStarter final : public EngineSystem {
 public:
  /// Starts opening SDL's default device (else its dummy driver) for `system`,
  /// which must outlive this object.
  explicit SdlAudioStarter(AudioSystem& system);
  /// Waits for the opening thread; a device that opened too late is closed.
  ~SdlAudioStarter() override;

  /// Attaches the device once it has opened.
  void OnStep(Engine& engine) override;
  /// Whether the device has been handed over (or none could open).
  bool IsDone() const { return m_Done; }

 private:
  AudioSystem& m_System;
  std::thread m_Thread;
  std::atomic<bool> m_Opened{false};
  std::unique_ptr<SdlAudioDevice> m_Device;  // written by the thread before m_Opened
  AudioSystem::Output m_Output = AudioSystem::Output::Offline;
  std::vector<std::string> m_Log;
  bool m_Done = false;
};

}  // namespace kolva
