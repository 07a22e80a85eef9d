#pragma once

#include <cstdint>
#include <string_view>

namespace kolva {

/// Keys the game and the developer tools look at. Backends map their own key
/// codes onto these; anything else arrives as Unknown.
enum class Key : std::uint8_t {
  Unknown,
  Space,
  Enter,
  Escape,
  Backspace,
  Tab,
  Up,
  Down,
  Left,
  Right,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Backquote,
  Count
};

/// Gamepad buttons, in the layout of a common console pad.
enum class GamepadButton : std::uint8_t {
  South,
  East,
  West,
  North,
  Back,
  Guide,
  Start,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};

/// The key's name as written in scripts and on the command line ("Space",
/// "F1", "A"), or "Unknown".
std::string_view KeyName(Key key);
/// The key of a name (case-sensitive, as KeyName writes it), or Unknown.
Key KeyFromName(std::string_view name);

}  // namespace kolva
