/*
 * Checks the translation of SDL key codes and controller buttons into the game's own, and the
 * parser for window sizes given as text. A key without a counterpart becomes Key::Unknown, while
 * the button lookup and the size parser return false and hand their result back through reference
 * arguments.
 */
#include "platform/backend/sdl/SdlInputMap.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/backend/sdl/SdlWindow.hpp"

namespace kolva {
namespace {

TEST(SdlInputMapTest, KeysTheGameUsesMapAndOthersAreUnknown) {
  // Letters and digits are tried at both ends of their ranges, and F12 next to F13, where the
  // function keys stop being mapped. Return and the keypad's Enter share one key.
  const std::pair<int, Key> cases[] = {
      {SDLK_SPACE, Key::Space},
      {SDLK_RETURN, Key::Enter},
      {SDLK_KP_ENTER, Key::Enter},
      {SDLK_ESCAPE, Key::Escape},
      {SDLK_a, Key::A},
      {SDLK_z, Key::Z},
      {SDLK_0, Key::Num0},
      {SDLK_9, Key::Num9},
      {SDLK_F1, Key::F1},
      {SDLK_F11, Key::F11},
      {SDLK_F12, Key::F12},
      {SDLK_LEFT, Key::Left},
      {SDLK_BACKQUOTE, Key::Backquote},
      {SDLK_CAPSLOCK, Key::Unknown},
      {SDLK_F13, Key::Unknown},
      {SDLK_LSHIFT, Key::Unknown},
  };
  for (const auto& [code, key] : cases) {
    EXPECT_EQ(SdlInputMap::KeyFromKeycode(code), key) << SDL_GetKeyName(code);
  }
}

TEST(SdlInputMapTest, PadButtonsMapByPosition) {
  // A start value that no check expects, so a lookup that returned true without writing would be
  // noticed.
  GamepadButton button = GamepadButton::Count;
  ASSERT_TRUE(SdlInputMap::PadButtonFromSdl(SDL_CONTROLLER_BUTTON_A, button));
  EXPECT_EQ(button, GamepadButton::South);
  ASSERT_TRUE(SdlInputMap::PadButtonFromSdl(SDL_CONTROLLER_BUTTON_Y, button));
  EXPECT_EQ(button, GamepadButton::North);
  ASSERT_TRUE(SdlInputMap::PadButtonFromSdl(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, button));
  EXPECT_EQ(button, GamepadButton::DpadRight);
  EXPECT_FALSE(SdlInputMap::PadButtonFromSdl(SDL_CONTROLLER_BUTTON_LEFTSTICK, button));
  EXPECT_FALSE(SdlInputMap::PadButtonFromSdl(SDL_CONTROLLER_BUTTON_INVALID, button));
}

TEST(WindowSizeTest, ParsesWidthByHeightAndRefusesTheRest) {
  int w = 7;
  int h = 7;
  EXPECT_TRUE(ParseWindowSize("1280x720", w, h));
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  EXPECT_TRUE(ParseWindowSize("640X360", w, h));
  EXPECT_EQ(w, 640);
  for (const char* bad :
       {"", "x", "1280", "1280x", "x720", "0x720", "-5x5", "12x34x5", "1280 x 720", "99999x10", "abcxdef"}) {
    // Set again for each text, so a parser that stored 1280 from "1280x" before refusing it would
    // be caught.
    w = 7;
    h = 7;
    EXPECT_FALSE(ParseWindowSize(bad, w, h)) << bad;
    EXPECT_EQ(w, 7) << bad;
    EXPECT_EQ(h, 7) << bad;
  }
}

}  // namespace
}  // namespace kolva
