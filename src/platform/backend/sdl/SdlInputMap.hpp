#pragma once

#include "platform/input/Key.hpp"

namespace kolva {

/// SDL key codes and game-controller buttons onto the game's keys and pad
/// buttons. Takes SDL's integer values so callers need no SDL header.
class SdlInputMap final {
 public:
  /// The Key for an SDL_Keycode (SDLK_*), or Key::Unknown.
  static Key KeyFromKeycode(int keycode);
  /// The pad button for an SDL_GameControllerButton, false when the game has
  /// no such button.
  static bool PadButtonFromSdl(int button, GamepadButton& out);
};

}  // namespace kolva
