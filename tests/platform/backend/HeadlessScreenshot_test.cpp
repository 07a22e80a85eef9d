#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/render/Screenshot.hpp"
#include "support/TempDir.hpp"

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

// While the game draws no world of its own the program shows the showcase:
// sky above, ground below, the running steed on the left. Goes with the
// showcase.
TEST(HeadlessScreenshotTest, ShowcaseFrameShowsSkyGroundAndTheSteed) {
  testing::TempDir dir;
  const auto shot = std::filesystem::path(dir.Path()) / "showcase.png";
  ASSERT_EQ(RunProgram(dir.Path(), "--headless --frames 10 --prefs-dir \"" + dir.Path() + "/prefs\" --screenshot \"" +
                                       shot.string() + "\""),
            0);
  PixelImage image;
  ASSERT_TRUE(Screenshot::LoadPng(shot.string(), image));
  ASSERT_EQ(image.width, 1280);
  const Rgba8 sky = image.At(60, 300);
  EXPECT_GT(sky.b, sky.r + 30) << "sky";
  const Rgba8 soil = image.At(640, 705);
  EXPECT_GT(soil.r, soil.b + 30) << "soil";
  const Rgba8 grass = image.At(640, 652);
  EXPECT_GT(grass.g, grass.r + 20) << "grass";
  // The steed's flank (world (-6, -3.8) at 59 px per unit), an orange brown.
  const Rgba8 steed = image.At(286, 580);
  EXPECT_GT(steed.r, steed.g + 30) << "steed";
  EXPECT_GT(steed.g, steed.b + 20) << "steed";
}

TEST(HeadlessScreenshotTest, AnUnwritableScreenshotPathFailsTheRun) {
  testing::TempDir dir;
  EXPECT_NE(RunProgram(dir.Path(), "--headless --frames 2 --prefs-dir \"" + dir.Path() + "/prefs\" --screenshot \"" +
                                       dir.Path() + "/no/such/folder/shot.png\""),
            0);
}

}  // namespace
}  // namespace kolva
