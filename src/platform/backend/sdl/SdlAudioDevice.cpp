#include "platform/backend/sdl/SdlAudioDevice.hpp"

#include <SDL.h>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#define KOLVA_QUIET_ALSA 1
#endif

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "platform/audio/AudioFormat.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/Mixer.hpp"
#include "platform/io/Log.hpp"

namespace kolva {

namespace {

// Runs on SDL's audio thread: only the mixer, which neither allocates nor locks.
void SDLCALL RenderCallback(void* userdata, Uint8* stream, int length) {
  const int frames = length / static_cast<int>(sizeof(float) * AUDIO_CHANNELS);
  static_cast<Mixer*>(userdata)->Render(reinterpret_cast<float*>(stream), frames);
}

#ifdef KOLVA_QUIET_ALSA
/// Where ALSA's error lines go on the thread that opens the device (nowhere
/// on other threads).
thread_local std::vector<std::string>* t_AlsaLines = nullptr;

/// ALSA's error handler: its own lines ("ALSA lib pcm.c:2666:
/// (snd_pcm_open_noupdate) Unknown PCM default" on a machine without a sound
/// card) are kept for the debug log instead of going to stderr.
__attribute__((format(printf, 5, 6))) void KeepAlsaLine(const char* /*file*/, int /*line*/, const char* function,
                                                        int /*err*/, const char* format, ...) {
  if (t_AlsaLines == nullptr) {
    return;
  }
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  t_AlsaLines->push_back(std::string("[Audio] ALSA: ") + (function != nullptr ? function : "") + ": " + text);
}

using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);
#endif

/// Gives ALSA, when the system has it, the handler above before SDL tries
/// its ALSA driver. SDL loads the same library itself, so the handler is the
/// one its driver meets; the library stays loaded for that.
void QuietenAlsa() {
#ifdef KOLVA_QUIET_ALSA
  static std::once_flag once;
  std::call_once(once, [] {
    void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) {
      return;  // no ALSA: nothing to quieten
    }
    if (auto set = reinterpret_cast<SetAlsaErrorHandler>(::dlsym(alsa, "snd_lib_error_set_handler"))) {
      set(&KeepAlsaLine);
    }
  });
#endif
}

/// Sends ALSA's lines to `log` for its lifetime, on this thread.
class AlsaLinesTo final {
 public:
  explicit AlsaLinesTo(std::vector<std::string>& log) {
#ifdef KOLVA_QUIET_ALSA
    t_AlsaLines = &log;
#else
    (void)log;
#endif
  }
  ~AlsaLinesTo() {
#ifdef KOLVA_QUIET_ALSA
    t_AlsaLines = nullptr;
#endif
  }
  AlsaLinesTo(const AlsaLinesTo&) = delete;
  AlsaLinesTo& operator=(const AlsaLinesTo&) = delete;
};

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::OpenBest(Mixer& mixer, const std::string& driver,
                                                         AudioSystem::Output& output, std::vector<std::string>& log) {
  const int frames = AudioSystem::DEVICE_BUFFER_FRAMES;
  std::string reason;
  const AlsaLinesTo alsaLines(log);
  if (driver.empty()) {
    std::unique_ptr<SdlAudioDevice> device = Open(mixer, {}, frames, reason);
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
  QuietenAlsa();
  if (!driver.empty()) {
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
  if (!driver.empty() && (current == nullptr || driver != current)) {
    // The audio subsystem was already up with another driver.
    reason = "the audio subsystem already runs another driver";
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
