#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/backend/sdl/Screenshot.hpp"
#include "testkit/TempDir.hpp"

namespace kolva {
namespace {

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Runs the game with its home in `home`, so nothing is written outside it.
int RunProgram(const std::string& home, const std::string& arguments) {
  const std::string command =
      "HOME=\"" + home + "\" XDG_DATA_HOME= XDG_STATE_HOME= \"" + KOLVA_PROGRAM + "\" --log-level error " + arguments;
  return std::system(command.c_str());
}

// The program writes its last headless frame without any display, at the
// asked size, and the same run gives the same bytes every time.
TEST(HeadlessScreenshotTest, WritesTheLastFrameReproducibly) {
  testing::TempDir dir;
  const auto first = std::filesystem::path(dir.Path()) / "first.png";
  const auto second = std::filesystem::path(dir.Path()) / "second.png";
  const std::string common = "--headless --frames 10 --windowed 320x180 --prefs-dir \"" + dir.Path() + "/prefs\" ";
  ASSERT_EQ(RunProgram(dir.Path(), common + "--screenshot \"" + first.string() + "\""), 0);
  ASSERT_EQ(RunProgram(dir.Path(), common + "--screenshot \"" + second.string() + "\""), 0);
  PixelImage image;
  ASSERT_TRUE(Screenshot::LoadPng(first.string(), image));
  EXPECT_EQ(image.width, 320);
  EXPECT_EQ(image.height, 180);
  EXPECT_EQ(ReadBytes(first), ReadBytes(second));
}

// The title screen, once the splash has gone and the logo is in: the dawn
// sky above, the dirt road the steed stands on, the meadow below it, the
// glitching steed on the left and the rider on the right of the buttons.
TEST(HeadlessScreenshotTest, TitleFrameShowsSkyGroundAndTheSteed) {
  testing::TempDir dir;
  const auto shot = std::filesystem::path(dir.Path()) / "title.png";
  ASSERT_EQ(RunProgram(dir.Path(), "--headless --frames 330 --prefs-dir \"" + dir.Path() + "/prefs\" --screenshot \"" +
                                       shot.string() + "\""),
            0);
  PixelImage image;
  ASSERT_TRUE(Screenshot::LoadPng(shot.string(), image));
  ASSERT_EQ(image.width, 1280);
  const Rgba8 sky = image.At(380, 20);
  EXPECT_GT(sky.b, sky.r + 30) << "sky";
  const Rgba8 road = image.At(640, 536);
  EXPECT_GT(road.r, road.b + 30) << "road";
  const Rgba8 grass = image.At(640, 600);
  EXPECT_GT(grass.g, grass.r + 20) << "grass";
  // The steed's flank (world (-4.5, -2.3) at 59 px per unit), an orange brown.
  const Rgba8 steed = image.At(372, 492);
  EXPECT_GT(steed.r, steed.g + 30) << "steed";
  EXPECT_GT(steed.g, steed.b + 20) << "steed";
  // The rider's teal tunic (world (4.5, -1.9)), clear of the buttons.
  const Rgba8 rider = image.At(905, 470);
  EXPECT_GT(rider.g, rider.r + 40) << "rider";
}

// The lowest row of the title's orange buttons in the middle column (they
// stand on the bottom of the safe area); -1 when there is none.
int LowestButtonRow(const PixelImage& image) {
  for (int y = image.height - 1; y >= 0; --y) {
    const Rgba8 p = image.At(image.width / 2, y);
    if (p.r > 200 && p.g > 80 && p.g < 170 && p.b < 90) {
      return y;
    }
  }
  return -1;
}

// The UI is laid out for the output's size from the first step, so a safe
// area of 100 pixels is 100 pixels on a window smaller than the default.
TEST(HeadlessScreenshotTest, SafeAreaMarginsAreOutputPixelsAtAnyWindowSize) {
  testing::TempDir dir;
  const std::string common =
      "--headless --frames 330 --windowed 640x360 --prefs-dir \"" + dir.Path() + "/prefs\" --screenshot ";
  const auto plain = std::filesystem::path(dir.Path()) / "plain.png";
  const auto safe = std::filesystem::path(dir.Path()) / "safe.png";
  ASSERT_EQ(RunProgram(dir.Path(), common + "\"" + plain.string() + "\""), 0);
  ASSERT_EQ(RunProgram(dir.Path(), common + "\"" + safe.string() + "\" --safe-area 0,0,0,100"), 0);
  PixelImage a;
  PixelImage b;
  ASSERT_TRUE(Screenshot::LoadPng(plain.string(), a));
  ASSERT_TRUE(Screenshot::LoadPng(safe.string(), b));
  const int plainRow = LowestButtonRow(a);
  const int safeRow = LowestButtonRow(b);
  ASSERT_GT(plainRow, 200);
  EXPECT_NEAR(plainRow - safeRow, 100, 2);
}

TEST(HeadlessScreenshotTest, AnUnwritableScreenshotPathFailsTheRun) {
  testing::TempDir dir;
  EXPECT_NE(RunProgram(dir.Path(), "--headless --frames 2 --prefs-dir \"" + dir.Path() + "/prefs\" --screenshot \"" +
                                       dir.Path() + "/no/such/folder/shot.png\""),
            0);
}

}  // namespace
}  // namespace kolva
