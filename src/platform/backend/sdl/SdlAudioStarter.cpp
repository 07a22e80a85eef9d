#include "platform/backend/sdl/SdlAudioStarter.hpp"

#include <SDL.h>

#include "platform/backend/sdl/SdlAudioDevice.hpp"

namespace kolva {

SdlAudioStarter::SdlAudioStarter(AudioSystem& system) : m_System(system) {
  m_System.SetDeviceExpected(true);
#if KOLVA_NO_THREADS
  // No threads (the web): the device opens here; a browser's opens at once
  // and starts sounding at the page's first tap or key.
  m_Device = SdlAudioDevice::OpenBest(m_System.GetMixer(), {}, m_Output, m_Log);
  m_Opened.store(true, std::memory_order_release);
  return;
#endif
  m_Thread = std::thread([this] {
    m_Device = SdlAudioDevice::OpenBest(m_System.GetMixer(), {}, m_Output, m_Log);
    SDL_TLSCleanup();  // SDL's per-thread error text: this thread is not SDL's own
    m_Opened.store(true, std::memory_order_release);
  });
}

SdlAudioStarter::~SdlAudioStarter() {
  if (m_Thread.joinable()) {
    m_Thread.join();
  }
}

void SdlAudioStarter::OnStep(Engine& /*engine*/) {
  if (m_Done || !m_Opened.load(std::memory_order_acquire)) {
    return;
  }
  if (m_Thread.joinable()) {
    m_Thread.join();
  }
  m_Done = true;
  SdlAudioDevice::Attach(m_System, std::move(m_Device), m_Output, m_Log);
}

}  // namespace kolva
