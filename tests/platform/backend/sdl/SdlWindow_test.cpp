/*
 * Feeds made-up SDL events to a real window and reads back what its renderer drew. An event
 * travels from SDL's queue through PumpEvents into Input and is visible there only after
 * BeginStep, so the input checks go push, pump, step. Focus regained and the wish to quit are
 * reported by the window itself, straight after the pump. The drawing tests read the pixels before
 * Present.
 */
#include "platform/backend/sdl/SdlWindow.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/device/Device.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/PixelImage.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Texture.hpp"

namespace kolva {
namespace {

// Needs a display (run under xvfb-run -a); skipped without one.
class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowOptions options;
    options.width = 320;
    options.height = 180;
    options.vsync = false;
    m_Window = SdlWindow::Open(options);
    // Skipping in SetUp also keeps the test body from running, so the tests may use m_Window
    // without a null check.
    if (m_Window == nullptr) {
      GTEST_SKIP() << "no display";
    }
    m_Window->PumpEvents(m_Input, m_Device);  // the window's own start-up events
    // Uses up a step on the start-up events, so that a focus change among them is not taken for
    // one the test pushed.
    m_Input.BeginStep();
  }

  // Taken by value because SDL wants a pointer it may write through; SDL copies the event, so
  // callers can alter theirs and push it again. A failed assertion leaves only this helper, not
  // the calling test.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }

  std::unique_ptr<SdlWindow> m_Window;
  Input m_Input;
  Device m_Device;
};

TEST_F(SdlWindowTest, EventsBecomeTheStepsInput) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_SPACE;
  Push(key);
  // A was never down before, so only the repeat flag can keep this event from counting as a press.
  key.key.repeat = 1;  // held down: not a new press
  key.key.keysym.sym = SDLK_a;
  Push(key);
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.x = 10;
  click.button.y = 20;
  Push(click);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(focus);

  EXPECT_TRUE(m_Window->PumpEvents(m_Input, m_Device));
  m_Input.BeginStep();
  EXPECT_TRUE(m_Input.WasKeyPressed(Key::Space));
  EXPECT_FALSE(m_Input.WasKeyPressed(Key::A));
  EXPECT_TRUE(m_Input.WasPointerPressed());
  EXPECT_TRUE(m_Input.DidFocusChange());
  EXPECT_FALSE(m_Input.GetFocus());
  EXPECT_FALSE(m_Window->DidRegainFocus());

  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  Push(focus);
  m_Window->PumpEvents(m_Input, m_Device);
  // No BeginStep is needed here: the flag belongs to the window and is set by the pump.
  EXPECT_TRUE(m_Window->DidRegainFocus());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_FALSE(m_Window->PumpEvents(m_Input, m_Device));
}

TEST_F(SdlWindowTest, OnlyTheFirstFingerDownIsThePrimaryPointer) {
  // SDL gives finger positions as fractions of the window, 0 to 1, not as pixels.
  auto finger = [](Uint32 type, SDL_FingerID id, float x) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = 0.5f;
    return e;
  };
  Push(finger(SDL_FINGERDOWN, 1, 0.25f));
  m_Window->PumpEvents(m_Input, m_Device);
  m_Input.BeginStep();
  ASSERT_TRUE(m_Input.WasPointerPressed());
  // Remembered for the comparison below, as the position in pixels depends on the window's size.
  const float firstX = m_Input.GetPressPosition().x;

  // A second finger comes down, moves and lifts while the first one stays.
  Push(finger(SDL_FINGERDOWN, 2, 0.75f));
  Push(finger(SDL_FINGERMOTION, 2, 0.8f));
  Push(finger(SDL_FINGERUP, 2, 0.8f));
  m_Window->PumpEvents(m_Input, m_Device);
  m_Input.BeginStep();
  EXPECT_FALSE(m_Input.WasPointerPressed());
  EXPECT_FALSE(m_Input.WasPointerReleased());
  // Finger 2 went to 0.75 and 0.8; had any of its events been let through, the pointer would have
  // left the place of finger 1.
  EXPECT_FLOAT_EQ(m_Input.GetPointerPosition().x, firstX);

  // Lifting the primary finger frees the role, so that the same id 2 that was ignored above can
  // take it next.
  Push(finger(SDL_FINGERUP, 1, 0.25f));
  m_Window->PumpEvents(m_Input, m_Device);
  m_Input.BeginStep();
  EXPECT_TRUE(m_Input.WasPointerReleased());
  Push(finger(SDL_FINGERDOWN, 2, 0.75f));  // now it is the only one: a press
  m_Window->PumpEvents(m_Input, m_Device);
  m_Input.BeginStep();
  EXPECT_TRUE(m_Input.WasPointerPressed());
}

TEST_F(SdlWindowTest, DrawsAndReadsBackBeforePresenting) {
  EXPECT_FALSE(m_Window->IsVsynced());  // asked for none: the loop paces itself
  Renderer& renderer = m_Window->GetRenderer();
  EXPECT_GT(renderer.GetOutputWidth(), 0);
  renderer.Clear({0.0f, 1.0f, 0.0f, 1.0f});
  PixelImage image;
  // Must come before Present: SDL treats the back buffer's contents as invalid once it has been
  // presented.
  ASSERT_TRUE(renderer.ReadPixels(image));
  const Rgba8 p = image.At(image.width / 2, image.height / 2);
  EXPECT_LE(p.r, 8);
  EXPECT_GE(p.g, 247);
  m_Window->Present();
}

// A large picture's opaque part is copied from a second texture in the
// window's own format; the picture must come out the same as blended whole.
TEST_F(SdlWindowTest, APictureHalfOpaqueHalfSeeThroughDrawsBothHalves) {
  Renderer& renderer = m_Window->GetRenderer();
  // As wide as the window asked for but taller than its 180 rows, so the bottom of the picture
  // hangs over the edge. The samples below are taken at row 160, which is still inside.
  constexpr int SIDE = 320;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(SIDE * SIDE));
  for (int y = 0; y < SIDE; ++y) {
    for (int x = 0; x < SIDE; ++x) {
      // Left half opaque blue, right half red at alpha 0x80, so one draw needs both a plain copy
      // and a blend.
      pixels[static_cast<std::size_t>(y) * SIDE + static_cast<std::size_t>(x)] =
          x < SIDE / 2 ? 0xFF0000FFu : 0x80FF0000u;
    }
  }
  std::unique_ptr<Texture> texture = renderer.CreateTexture(pixels.data(), SIDE, SIDE, SIDE * 4);
  ASSERT_NE(texture, nullptr);
  renderer.Clear({0.0f, 1.0f, 0.0f, 1.0f});
  TextureDraw draw;
  draw.destination = {0.0f, 0.0f, static_cast<float>(SIDE), static_cast<float>(SIDE)};
  renderer.DrawTexture(*texture, draw);
  PixelImage image;
  ASSERT_TRUE(renderer.ReadPixels(image));
  ASSERT_GE(image.width, SIDE);
  const Rgba8 opaque = image.At(SIDE / 4, SIDE / 2);
  EXPECT_LE(opaque.r, 2);
  EXPECT_LE(opaque.g, 2);
  EXPECT_GE(opaque.b, 253);
  // Column 240 lies in the see-through half. Red at alpha 128 over green gives red 255 * 128 / 255
  // = 128 and green 255 * 127 / 255 = 127; blue stays 0.
  const Rgba8 blended = image.At(SIDE * 3 / 4, SIDE / 2);
  EXPECT_NEAR(blended.r, 128, 3);
  EXPECT_NEAR(blended.g, 127, 3);
  EXPECT_LE(blended.b, 2);
  m_Window->Present();
}

}  // namespace
}  // namespace kolva
