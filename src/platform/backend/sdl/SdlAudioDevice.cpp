/*
 * Opens SDL audio output and feeds it from a Mixer on SDL's audio thread. OpenBest tries drivers
 * through Open and gathers its messages as text instead of logging, so it can run on another
 * thread; Attach then writes them and hands the device to the AudioSystem. CreateSystem runs both
 * in one go. Each device holds one reference on SDL's audio subsystem, taken in Open and given
 * back in the destructor.
 */
#include "platform/backend/sdl/SdlAudioDevice.hpp"

#include <SDL.h>

#include "platform/audio/AudioFormat.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/Mixer.hpp"
#include "platform/io/Log.hpp"

namespace kolva {

namespace {

// Runs on SDL's audio thread: only the mixer, which neither allocates nor locks.
void SDLCALL RenderCallback(void* userdata, Uint8* stream, int length) {
  // The length is in bytes; a stereo float frame takes 4 * 2 = 8, so 4096 bytes are 512 frames.
  const int frames = length / static_cast<int>(sizeof(float) * AUDIO_CHANNELS);
  static_cast<Mixer*>(userdata)->Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::OpenBest(Mixer& mixer, const std::string& driver,
                                                         AudioSystem::Output& output, std::vector<std::string>& log) {
  const int frames = AudioSystem::DEVICE_BUFFER_FRAMES;
  std::string reason;
  if (driver.empty()) {
    std::unique_ptr<SdlAudioDevice> device = Open(mixer, {}, frames, reason);
    // When SDL picks the dummy driver itself, the device is not returned here but closes at the
    // end of this block; the attempt by name below then reports it as Silent.
    if (device != nullptr && device->GetDriver() != "dummy") {
      log.push_back("[Audio] Playing through " + device->GetDriver());
      output = AudioSystem::Output::Device;
      return device;
    }
    if (device == nullptr) {
      log.push_back("[Audio] The sound device did not open: " + reason);
    }
  }
  const std::string fallback = driver.empty() ? std::string("dummy") : driver;
  std::unique_ptr<SdlAudioDevice> device = Open(mixer, fallback, frames, reason);
  if (device == nullptr) {
    log.push_back("[Audio] SDL's " + fallback + " driver did not open: " + reason);
    output = AudioSystem::Output::Offline;
  } else {
    output = device->GetDriver() == "dummy" ? AudioSystem::Output::Silent : AudioSystem::Output::Device;
  }
  return device;
}

void SdlAudioDevice::Attach(AudioSystem& system, std::unique_ptr<SdlAudioDevice> device, AudioSystem::Output output,
                            const std::vector<std::string>& log) {
  for (const std::string& line : log) {
    (line.find("Playing through") != std::string::npos ? Log::Info("{0}", line) : Log::Debug("{0}", line));
  }
  // A null device is passed on too; OpenBest has then set the output to Offline.
  system.AttachDevice(std::move(device), output);
  if (system.GetOutput() != AudioSystem::Output::Device) {
    Log::Info("[Audio] No sound device, running silent");
  }
}

std::unique_ptr<AudioSystem> SdlAudioDevice::CreateSystem(const std::string& driver) {
  std::unique_ptr<AudioSystem> system = AudioSystem::CreateOffline();
  AudioSystem::Output output = AudioSystem::Output::Offline;
  std::vector<std::string> log;
  // The system comes first because the device needs its mixer.
  std::unique_ptr<SdlAudioDevice> device = OpenBest(system->GetMixer(), driver, output, log);
  Attach(*system, std::move(device), output, log);
  return system;
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(Mixer& mixer, const std::string& driver, int bufferFrames,
                                                     std::string& reason) {
  if (!driver.empty()) {
    // SDL reads the hint during initialisation, so it is set just before and reset right after,
    // leaving later openings to SDL's own choice.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
  }
  const int initialised = SDL_InitSubSystem(SDL_INIT_AUDIO);
  if (!driver.empty()) {
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  }
  if (initialised != 0) {
    reason = SDL_GetError();
    return nullptr;
  }
  const char* current = SDL_GetCurrentAudioDriver();
  // Initialising a running subsystem only adds a reference and keeps its driver, so the name has
  // to be checked.
  if (!driver.empty() && (current == nullptr || driver != current)) {
    // The audio subsystem was already up with another driver.
    reason = "the audio subsystem already runs another driver";
    // Balances the successful initialisation above, as no device will do it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }

  SDL_AudioSpec want{};
  want.freq = AUDIO_SAMPLE_RATE;
  want.format = AUDIO_F32SYS;
  want.channels = AUDIO_CHANNELS;
  want.samples = static_cast<Uint16>(bufferFrames);
  want.callback = &RenderCallback;
  want.userdata = &mixer;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware takes, so the
  // callback always sees 48 kHz stereo float.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::make_unique<SdlAudioDevice>(id, current != nullptr ? current : "");  // paused until Start
}

void SdlAudioDevice::Start() {
  SDL_PauseAudioDevice(m_Id, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
  // The device closes first, so the callback has stopped before the subsystem reference goes.
  SDL_CloseAudioDevice(m_Id);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace kolva
