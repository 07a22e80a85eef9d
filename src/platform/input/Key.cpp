/*
 * Converts keys to names and back through one table indexed by the enum value, so both directions
 * agree.
 */
#include "platform/input/Key.hpp"

#include <array>

namespace kolva {

namespace {
// Must follow the order of Key: "Enter" at index 2 is Key::Enter. Digits are named "0" to "9", not
// "Num0".
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> KEY_NAMES = {
    "Unknown", "Space", "Enter", "Escape", "Backspace", "Tab", "Up", "Down", "Left", "Right", "F1",       "F2",
    "F3",      "F4",    "F5",    "F6",     "F7",        "F8",  "F9", "F10",  "F11",  "F12",   "A",        "B",
    "C",       "D",     "E",     "F",      "G",         "H",   "I",  "J",    "K",    "L",     "M",        "N",
    "O",       "P",     "Q",     "R",      "S",         "T",   "U",  "V",    "W",    "X",     "Y",        "Z",
    "0",       "1",     "2",     "3",      "4",         "5",   "6",  "7",    "8",    "9",     "Backquote"};
}  // namespace

std::string_view KeyName(Key key) {
  const auto i = static_cast<std::size_t>(key);
  return i < KEY_NAMES.size() ? KEY_NAMES[i] : KEY_NAMES[0];
}

Key KeyFromName(std::string_view name) {
  // Starts past "Unknown", which the fallback below returns anyway, as it does for an empty name.
  for (std::size_t i = 1; i < KEY_NAMES.size(); ++i) {
    if (KEY_NAMES[i] == name) {
      return static_cast<Key>(i);
    }
  }
  return Key::Unknown;
}

}  // namespace kolva
