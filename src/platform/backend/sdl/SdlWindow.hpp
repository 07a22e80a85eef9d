#pragma once

#include <cstdint>
#include <memory>
#include <string>

// SDL's event types, for the private event handlers (SDL stays out of this
// header's users).
union SDL_Event;
struct SDL_WindowEvent;
struct SDL_KeyboardEvent;
struct SDL_TouchFingerEvent;
struct SDL_ControllerButtonEvent;

namespace kolva {

class Device;
class Input;
class Renderer;

/// How the window opens.
struct WindowOptions final {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  std::string title = "Kolva";
};

/// The desktop window: resizable, high-DPI aware, with a vsynced GPU
/// renderer, or SDL's software renderer where GL would run on the CPU
/// (SdlRendererChoice). Turns SDL events into the
/// engine's Input (pointer in output pixels: the left mouse button, or the
/// first finger down until it lifts; keys, pad buttons with
/// hot-plugged controllers) and Device facts (focus, aspect ratio); F11
/// toggles fullscreen. One per program; owns SDL's video and controller
/// subsystems while it lives. Every texture made through GetRenderer() must
/// go before the window does.
class SdlWindow final {
 public:
  /// Opens the window; nullptr, after logging why, when there is no display.
  static std::unique_ptr<SdlWindow> Open(const WindowOptions& options);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  /// The drawing layer of the window; lives as long as the window.
  Renderer& GetRenderer();

  /// Queues every pending event into `input` and updates `device`. Returns
  /// false once the window has been closed.
  bool PumpEvents(Input& input, Device& device);
  /// The last PumpEvents saw focus come back (the main loop forgets its
  /// accumulated time then).
  bool DidRegainFocus() const;

  /// Shows the frame drawn since the last call.
  void Present();
  /// Whether what is on screen may be lost or stale whatever the game did:
  /// nothing presented yet, or the window was exposed, resized or restored
  /// since the last Present.
  bool NeedsRedraw() const;

  /// Whether Present waits for the display's refresh (false for the software
  /// renderer or with WindowOptions::vsync off: the loop paces itself).
  bool IsVsynced() const;

  /// Minimised or hidden: nothing to draw (the loop sleeps a little instead).
  bool IsMinimized() const;

  void SetFullscreen(bool fullscreen);
  bool IsFullscreen() const;

  /// The output's size in pixels (bigger than the window's size on high-DPI).
  int GetOutputWidth() const;
  int GetOutputHeight() const;

  struct Impl;
  /// Made by the factory above (Impl is private to the backend).
  explicit SdlWindow(std::unique_ptr<Impl> impl);

 private:
  // PumpEvents' handlers, one a kind of event.
  void OnWindowEvent(const SDL_WindowEvent& e, Input& input, Device& device);
  void OnKey(const SDL_KeyboardEvent& e, Input& input);
  void OnMouse(const SDL_Event& e, Input& input);
  void OnFinger(std::uint32_t type, const SDL_TouchFingerEvent& e, Input& input);
  void OnPadButton(std::uint32_t type, const SDL_ControllerButtonEvent& e, Input& input);

  std::unique_ptr<Impl> m_Impl;
};

/// Parses "WxH" ("1280x720"). False, leaving the outputs alone, when the
/// text is not two positive sizes up to 16384.
bool ParseWindowSize(const std::string& text, int& width, int& height);

}  // namespace kolva
