/*
 * Runs the desktop window on SDL: it brings up video and controllers, makes the window and its
 * renderer, and turns SDL's event queue into calls on Input and Device. Open builds an Impl step
 * by step and wraps it in an SdlWindow only once every step has worked. PumpEvents then drains the
 * queue, handing each kind of event to its own handler, and Present shows what was drawn. The
 * handlers share Impl: focus and redraw flags set there are read later through the getters, and
 * pointer positions are scaled to output pixels before they are queued.
 */
#include "platform/backend/sdl/SdlWindow.hpp"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "platform/backend/sdl/SdlInputMap.hpp"
#include "platform/backend/sdl/SdlRenderer.hpp"
#include "platform/backend/sdl/SdlRendererChoice.hpp"
#include "platform/device/Device.hpp"
#include "platform/input/Input.hpp"
#include "platform/io/Log.hpp"

namespace kolva {

namespace {

// One mask for both SDL_InitSubSystem and SDL_QuitSubSystem: SDL counts uses of each subsystem, so
// the two calls must name the same ones.
constexpr Uint32 SUBSYSTEMS = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;

}  // namespace

// Everything the window owns, plus the state its event handlers share. Open may give up with only
// some of it made, so the pointers start null and the destructor releases just what is there.
struct SdlWindow::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* sdlRenderer = nullptr;
  std::unique_ptr<SdlRenderer> renderer;
  std::vector<SDL_GameController*> controllers;
  bool subsystemsUp = false;
  // Holds for one PumpEvents only: cleared at its start, set when a focus gain is among its
  // events.
  bool regainedFocus = false;
  bool vsynced = false;
  // Starts true because nothing has been presented yet; Present clears it, and window events set
  // it again.
  bool needsRedraw = true;
  // The finger that is the primary pointer while it touches; other fingers
  // put down meanwhile are not presses.
  SDL_FingerID primaryFinger = 0;
  // primaryFinger means something only while this is true; its initial 0 does not stand for a
  // finger.
  bool primaryFingerDown = false;

  // Tears down in reverse order of need: the drawing layer uses the SDL_Renderer without owning
  // it, so it goes first; the SDL_Renderer goes before its window, and the subsystems last, once
  // nothing made from them is left.
  ~Impl() {
    renderer.reset();
    for (SDL_GameController* pad : controllers) {
      SDL_GameControllerClose(pad);
    }
    if (sdlRenderer != nullptr) {
      SDL_DestroyRenderer(sdlRenderer);
    }
    if (window != nullptr) {
      SDL_DestroyWindow(window);
    }
    if (subsystemsUp) {
      SDL_QuitSubSystem(SUBSYSTEMS);
    }
  }

  /// Window coordinates to output pixels (they differ on high-DPI screens).
  Vec2 ToOutput(float x, float y) const {
    // The sizes start at usable values in case SDL fills in nothing: an unknown output size then
    // means a scale of 1. For example, a window 1280 wide with an output 2560 wide turns x = 100
    // into 100 * 2560 / 1280 = 200. The max with 1 below keeps a window of zero size from dividing
    // by zero.
    int ww = 1;
    int wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    int ow = ww;
    int oh = wh;
    SDL_GetRendererOutputSize(sdlRenderer, &ow, &oh);
    return {x * static_cast<float>(ow) / static_cast<float>(std::max(ww, 1)),
            y * static_cast<float>(oh) / static_cast<float>(std::max(wh, 1))};
  }

  // Takes a device index, which is only a position in SDL's current list, while CloseController
  // takes the instance ID that stays with a pad as long as it is connected. A pad can come here
  // twice, from Open's loop and from its own device-added event. SDL then returns the same
  // controller with its use count raised, so closing the extra one leaves the first working.
  void OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) {
      return;
    }
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) {
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      for (SDL_GameController* known : controllers) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(known)) == id) {
          SDL_GameControllerClose(pad);  // opened twice: keep one
          return;
        }
      }
      controllers.push_back(pad);
      Log::Info("Game controller connected: {0}", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
    }
  }

  // An ID that matches no open pad, such as a joystick that was not a game controller, changes
  // nothing. The erase invalidates the iterator, so the loop must end there; IDs are unique in the
  // list anyway.
  void CloseController(SDL_JoystickID id) {
    for (auto it = controllers.begin(); it != controllers.end(); ++it) {
      if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == id) {
        SDL_GameControllerClose(*it);
        controllers.erase(it);
        Log::Info("Game controller disconnected");
        return;
      }
    }
  }
};

// Each failure returns nullptr, and the local Impl's destructor then undoes the steps already
// taken.
std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options) {
  auto impl = std::make_unique<Impl>();
  if (SDL_InitSubSystem(SUBSYSTEMS) != 0) {
    Log::Error("No display for a window ({0}); run with --headless to play without one", SDL_GetError());
    return nullptr;
  }
  // Set only after SDL_InitSubSystem succeeded, so that the destructor does not quit subsystems
  // that never came up.
  impl->subsystemsUp = true;
  // Without a display SDL falls back to its invisible drivers: a window
  // nobody sees is no use unless asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  // A null driver name becomes "", since a std::string must not be built from a null pointer.
  const std::string driverName = driver != nullptr ? driver : "";
  if ((driverName == "offscreen" || driverName == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
    Log::Error(
        "No display for a window (only SDL's {0} video driver is available); run with --headless to play "
        "without one",
        driverName);
    return nullptr;
  }
  // SDL reads this hint when a texture is created, so it has to be set before the first one; "1"
  // asks for linear filtering.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SdlRendererChoice::PrepareGlAttributes();
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags);
  if (impl->window == nullptr) {
    Log::Error("The window could not be opened ({0}); run with --headless to play without one", SDL_GetError());
    return nullptr;
  }
  std::string why;
  impl->sdlRenderer = SdlRendererChoice::Create(impl->window, options.vsync, why);
  if (impl->sdlRenderer == nullptr) {
    Log::Error("The window has no renderer ({0}); run with --headless to play without one", SDL_GetError());
    return nullptr;
  }
  impl->renderer = std::make_unique<SdlRenderer>(impl->sdlRenderer);
  SDL_RendererInfo info;
  const bool haveInfo = SDL_GetRendererInfo(impl->sdlRenderer, &info) == 0;
  const char* rendererName = haveInfo ? info.name : "?";
  // SDL's software renderer names vsync among its flags but presents at once.
  impl->vsynced =
      haveInfo && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
  Log::Info("Window {0}x{1} on the {2} video driver, {3} renderer ({4})", impl->renderer->GetOutputWidth(),
            impl->renderer->GetOutputHeight(), driverName, rendererName, why);
  // Opens the pads that are already plugged in; later ones come through PumpEvents.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    impl->OpenController(i);
  }
  return std::make_unique<SdlWindow>(std::move(impl));
}

SdlWindow::SdlWindow(std::unique_ptr<Impl> impl) : m_Impl(std::move(impl)) {}

SdlWindow::~SdlWindow() = default;

Renderer& SdlWindow::GetRenderer() {
  return *m_Impl->renderer;
}

bool SdlWindow::DidRegainFocus() const {
  return m_Impl->regainedFocus;
}

int SdlWindow::GetOutputWidth() const {
  return m_Impl->renderer->GetOutputWidth();
}

int SdlWindow::GetOutputHeight() const {
  return m_Impl->renderer->GetOutputHeight();
}

void SdlWindow::SetFullscreen(bool fullscreen) {
  SDL_SetWindowFullscreen(m_Impl->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool SdlWindow::IsFullscreen() const {
  // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so testing for a nonzero
  // result catches both kinds.
  return (SDL_GetWindowFlags(m_Impl->window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

bool SdlWindow::IsVsynced() const {
  return m_Impl->vsynced;
}

bool SdlWindow::IsMinimized() const {
  return (SDL_GetWindowFlags(m_Impl->window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void SdlWindow::Present() {
  // If nothing was drawn after a Clear, the clear is still held back here, and the frame would be
  // shown without it.
  m_Impl->renderer->FlushClear();
  SDL_RenderPresent(m_Impl->sdlRenderer);
  m_Impl->needsRedraw = false;
}

bool SdlWindow::NeedsRedraw() const {
  return m_Impl->needsRedraw;
}

// A quit event only changes the result: the rest of the queue is still handled, so no input is
// left over for the next call.
bool SdlWindow::PumpEvents(Input& input, Device& device) {
  m_Impl->regainedFocus = false;
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    switch (e.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_WINDOWEVENT:
        OnWindowEvent(e.window, input, device);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        OnKey(e.key, input);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION:
        OnMouse(e, input);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION:
        OnFinger(e.type, e.tfinger, input);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        m_Impl->OpenController(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        m_Impl->CloseController(e.cdevice.which);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        OnPadButton(e.type, e.cbutton, input);
        break;
      default:
        break;
    }
  }
  return open;
}

void SdlWindow::OnWindowEvent(const SDL_WindowEvent& e, Input& input, Device& device) {
  if (e.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
    input.QueueFocus(true);
    m_Impl->regainedFocus = true;
  } else if (e.event == SDL_WINDOWEVENT_FOCUS_LOST) {
    input.QueueFocus(false);
  } else if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED && e.data2 > 0) {
    // The check for a height above 0 guards this division; 1280 by 720 gives about 1.78.
    device.SetAspectRatio(static_cast<float>(e.data1) / static_cast<float>(e.data2));
    m_Impl->needsRedraw = true;
  }
  if (e.event == SDL_WINDOWEVENT_EXPOSED || e.event == SDL_WINDOWEVENT_RESTORED || e.event == SDL_WINDOWEVENT_SHOWN) {
    m_Impl->needsRedraw = true;
  }
}

void SdlWindow::OnKey(const SDL_KeyboardEvent& e, Input& input) {
  if (e.type == SDL_KEYUP) {
    const Key key = SdlInputMap::KeyFromKeycode(e.keysym.sym);
    if (key != Key::Unknown) {
      input.QueueKeyUp(key);
    }
    return;
  }
  // A held key sends repeated key-downs; letting them through would toggle fullscreen over and
  // over while F11 is held, and queue presses that were not made.
  if (e.repeat != 0) {
    return;
  }
  // No return here: F11 goes on to the key map like any other key.
  if (e.keysym.sym == SDLK_F11) {
    SetFullscreen(!IsFullscreen());
  }
  const Key key = SdlInputMap::KeyFromKeycode(e.keysym.sym);
  if (key != Key::Unknown) {
    input.QueueKeyDown(key);
  }
}

void SdlWindow::OnMouse(const SDL_Event& e, Input& input) {
  // Touches arrive as finger events; their mouse copies are skipped.
  if (e.type == SDL_MOUSEMOTION) {
    if (e.motion.which != SDL_TOUCH_MOUSEID) {
      input.QueuePointerMove(m_Impl->ToOutput(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
    }
    return;
  }
  if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
    const Vec2 p = m_Impl->ToOutput(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
    e.type == SDL_MOUSEBUTTONDOWN ? input.QueuePointerDown(p) : input.QueuePointerUp(p);
  }
}

void SdlWindow::OnFinger(std::uint32_t type, const SDL_TouchFingerEvent& e, Input& input) {
  // SDL gives finger positions as fractions of the window, so they are scaled by the output size
  // directly, without ToOutput: 0.5 on an output 1280 wide is 640.
  const Vec2 p{e.x * static_cast<float>(GetOutputWidth()), e.y * static_cast<float>(GetOutputHeight())};
  if (type == SDL_FINGERDOWN) {
    // A finger that lands while another is primary is not promoted when the first lifts. With A
    // down, then B down, then A up, B's moves and its lift are ignored, and the next finger to
    // touch down becomes the pointer.
    if (!m_Impl->primaryFingerDown) {
      m_Impl->primaryFingerDown = true;
      m_Impl->primaryFinger = e.fingerId;
      input.QueuePointerDown(p);
    }
  } else if (!m_Impl->primaryFingerDown || e.fingerId != m_Impl->primaryFinger) {
    // a second finger moving or lifting: not the primary pointer
  } else if (type == SDL_FINGERUP) {
    m_Impl->primaryFingerDown = false;
    input.QueuePointerUp(p);
  } else {
    input.QueuePointerMove(p);
  }
}

void SdlWindow::OnPadButton(std::uint32_t type, const SDL_ControllerButtonEvent& e, Input& input) {
  // Left unset on purpose of the call below: it is read only when PadButtonFromSdl returns true,
  // and other buttons are dropped.
  GamepadButton button;
  if (SdlInputMap::PadButtonFromSdl(e.button, button)) {
    type == SDL_CONTROLLERBUTTONDOWN ? input.QueueGamepadButtonDown(button) : input.QueueGamepadButtonUp(button);
  }
}

// Splits at the first x and demands that each number fill its side exactly. In "1280x720" the x is
// at index 4, so the first parse must stop there and the second at the end of the text.
// "1280x720x", "x720" and "1280 x720" all fail, as does a number too large for an int.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  const auto x = text.find_first_of("xX");
  if (x == std::string::npos) {
    return false;
  }
  int w = 0;
  int h = 0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  const auto first = std::from_chars(begin, begin + x, w);
  const auto second = std::from_chars(begin + x + 1, end, h);
  if (first.ec != std::errc() || first.ptr != begin + x || second.ec != std::errc() || second.ptr != end) {
    return false;
  }
  // from_chars accepts a minus sign and zero, so "-5x10" and "0x10" get this far and are turned
  // away here.
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
    return false;
  }
  // The outputs are written only after every check has passed, so a failed parse leaves the
  // caller's defaults in place.
  width = w;
  height = h;
  return true;
}

}  // namespace kolva
