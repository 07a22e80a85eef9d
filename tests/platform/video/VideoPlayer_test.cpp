#include "platform/video/VideoPlayer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/backend/headless/OffscreenRenderer.hpp"
#include "platform/io/LogCapture.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/RenderTexture.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/video/VideoSystem.hpp"
#include "support/EngineFixture.hpp"
#include "testkit/TempDir.hpp"
#include "video/TestClip.hpp"

namespace kolva::testing {
namespace {

constexpr int SCREEN_W = 320;
constexpr int SCREEN_H = 240;

/// A headless engine that draws (a RenderSystem, a UiSystem and an offscreen
/// output) and plays video from a temporary clip folder.
class VideoPlayerTest : public EngineFixture {
 protected:
  VideoPlayerTest() {
    m_Offscreen = OffscreenRenderer::Create(SCREEN_W, SCREEN_H);
    m_Render = &GetEngine().AddSystem(std::make_unique<RenderSystem>(), StepPhase::None);
    m_Render->SetBackgroundColor(Color::Black());
    UiSystem::Install(GetEngine(), "").SetScreenSize({SCREEN_W, SCREEN_H});
    VideoSystem::Options options;
    options.ClipDir = m_Dir.Path();
    options.LoadModuleEarly = false;
    VideoSystem::Install(GetEngine(), options);
  }

  /// A test clip of `frames` frames at `fps` in the clip folder, as `name`.
  std::string WriteClip(const std::string& name, int frames, int fps, bool indexFirst = false) {
    std::string error;
    EXPECT_TRUE(TestClip::Write(m_Dir.Path() + "/" + name, frames, fps, error, indexFirst)) << error;
    return m_Dir.Path() + "/" + name;
  }

  VideoPlayer& MakePlayer(const std::string& clip) {
    VideoPlayer& player = GetScene().CreateObject("Video").AddComponent<VideoPlayer>();
    player.SetClip(clip);
    return player;
  }

  void Render() { m_Render->RenderFrame(m_Offscreen->GetRenderer()); }

  /// The frame index the centre of `target` shows (-1: none of the clip's).
  int FrameIn(RenderTexture& target) {
    Renderer& renderer = m_Offscreen->GetRenderer();
    PixelImage image;
    {
      RenderTargetScope scope(renderer, target.GetTexture());
      renderer.ReadPixels(image);
    }
    const Rgba8 p = image.pixels[static_cast<std::size_t>(image.height / 2) * static_cast<std::size_t>(image.width) +
                                 static_cast<std::size_t>(image.width / 2)];
    return TestClip::IndexOf(0xFF000000u | std::uint32_t{p.r} << 16 | std::uint32_t{p.g} << 8 | p.b);
  }

  /// The frame index the centre of the screen shows (-1: none of the clip's).
  int FrameOnScreen() {
    PixelImage image;
    m_Offscreen->Capture(image);
    const Rgba8 p = image.pixels[static_cast<std::size_t>(SCREEN_H / 2) * SCREEN_W + SCREEN_W / 2];
    return TestClip::IndexOf(0xFF000000u | std::uint32_t{p.r} << 16 | std::uint32_t{p.g} << 8 | p.b);
  }

  const std::string& ClipDir() const { return m_Dir.Path(); }

 private:
  TempDir m_Dir;
  // Destroyed after the engine (TearDown): the textures go with the scene.
  std::unique_ptr<OffscreenRenderer> m_Offscreen;
  RenderSystem* m_Render = nullptr;
};

TEST_F(VideoPlayerTest, ReportsTheLengthAndFramesOfAClip) {
  WriteClip("ten.mp4", 10, 20);
  VideoPlayer& player = MakePlayer("ten.mp4");
  EXPECT_DOUBLE_EQ(player.GetLength(), 0.5);
  const VideoInfo info = player.GetClipInfo();
  EXPECT_EQ(info.FrameCount, 10);
  EXPECT_DOUBLE_EQ(info.FrameRate, 20.0);
  EXPECT_EQ(info.Width, TestClip::WIDTH);
  EXPECT_EQ(info.Height, TestClip::HEIGHT);
}

// The game's own logo, made by the build from data/video.
TEST_F(VideoPlayerTest, TheGeneratedLogoIsTwoAndAHalfSecondsThatDecodeToTheEnd) {
  const std::string logo = std::string(KOLVA_GENERATED_VIDEO_DIR) + "/TarselLogo.mp4";
  VideoPlayer& player = MakePlayer(logo);
  const VideoInfo info = player.GetClipInfo();
  EXPECT_EQ(info.FrameCount, 69);
  EXPECT_DOUBLE_EQ(info.FrameRate, 30.0);
  EXPECT_DOUBLE_EQ(player.GetLength(), 2.3);
  EXPECT_EQ(info.Width, 960);
  EXPECT_EQ(info.Height, 720);
  std::string error;
  EXPECT_TRUE(VideoSystem::CheckClip(logo, error)) << error;
}

struct ShownAt {
  int stepsBefore;  // steps run since the last render
  int frame;        // the frame the target shows then
};

// 10 frames at 10 fps: frame n is due from n/10 s on. Renders come after
// gaps of several frames (frames in between are never shown) and past the
// end, where the last frame stays; the same steps always show the same frames.
TEST_F(VideoPlayerTest, ShowsTheFrameDueAtTheClockTimeOfEachRender) {
  WriteClip("ten.mp4", 10, 10);
  for (int run = 0; run < 2; ++run) {
    VideoPlayer& player = MakePlayer("ten.mp4");
    auto target = std::make_shared<RenderTexture>(128, 96);
    player.SetTargetTexture(target);
    player.Play();
    const ShownAt table[] = {{0, 0}, {3, 0}, {6, 1}, {24, 5}, {1, 5}, {23, 9}, {60, 9}};
    int steps = 0;
    for (const ShownAt& row : table) {
      RunSteps(row.stepsBefore);
      steps += row.stepsBefore;
      Render();
      EXPECT_EQ(player.GetShownFrame(), row.frame) << "run " << run << ", after " << steps << " steps";
      EXPECT_EQ(FrameIn(*target), row.frame) << "run " << run << ", after " << steps << " steps";
    }
    GetScene().Destroy(player.GetGameObject());
    RunSteps(1);
  }
}

TEST_F(VideoPlayerTest, PlayingAgainStartsFromTheFirstFrame) {
  WriteClip("ten.mp4", 10, 10);
  VideoPlayer& player = MakePlayer("ten.mp4");
  auto target = std::make_shared<RenderTexture>(128, 96);
  player.SetTargetTexture(target);
  player.Play();
  RunSteps(33);  // 0.55 s
  Render();
  ASSERT_EQ(FrameIn(*target), 5);
  player.Play();
  Render();
  EXPECT_EQ(FrameIn(*target), 0);
  RunSteps(15);  // 0.25 s
  Render();
  EXPECT_EQ(FrameIn(*target), 2);
}

// The splash's way: the raw image shows the target while the clip plays
// for its length; then it is hidden and the target released.
TEST_F(VideoPlayerTest, PlaysOnceForItsLengthIntoARawImageThenTheTargetIsReleased) {
  WriteClip("ten.mp4", 10, 10);
  GameObject& canvas = GetScene().CreateObject("Canvas");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>();
  GameObject& screen = GetScene().CreateObject("Screen", &canvas);
  screen.AddComponent<RectTransform>().StretchToParent();
  RawImage& raw = screen.AddComponent<RawImage>();
  screen.SetActive(false);
  VideoPlayer& player = MakePlayer("ten.mp4");

  const double length = player.GetLength();
  auto target = std::make_shared<RenderTexture>(1920, 1440);
  player.SetTargetTexture(target);
  raw.SetRenderTexture(target);
  target.reset();  // the player keeps it
  screen.SetActive(true);
  player.Play();
  Render();
  EXPECT_EQ(FrameOnScreen(), 0);
  int steps = 0;
  while (player.IsPlaying() && steps < 600) {
    RunSteps(1);
    ++steps;
  }
  EXPECT_NEAR(steps * Engine::FIXED_STEP, length, Engine::FIXED_STEP);
  EXPECT_DOUBLE_EQ(player.GetTime(), length);
  Render();
  EXPECT_EQ(FrameOnScreen(), 9);

  screen.SetActive(false);
  player.GetTargetTexture()->Release();
  Render();
  EXPECT_FALSE(player.GetTargetTexture()->IsCreated());
  EXPECT_EQ(FrameOnScreen(), -1);
}

struct BadClip {
  const char* name;
  /// Makes the file in `dir` (nothing: it is missing).
  void (*make)(const std::string& dir);
  const char* reason;  // part of the one error
};

void Half(const std::string& path) {
  std::vector<char> bytes = TestClip::Read(path);
  bytes.resize(bytes.size() / 2);
  TestClip::Save(path, bytes);
}

const BadClip BAD_CLIPS[] = {
    {"missing.mp4", [](const std::string&) {}, "No such file or directory"},
    {"cut.mp4",
     [](const std::string& dir) {
       std::string error;
       TestClip::Write(dir + "/cut.mp4", 10, 10, error);
       Half(dir + "/cut.mp4");
     },
     "cannot be opened"},
    {"cut-index-first.mp4",
     [](const std::string& dir) {
       std::string error;
       TestClip::Write(dir + "/cut-index-first.mp4", 10, 10, error, true);
       Half(dir + "/cut-index-first.mp4");
     },
     "is cut short"},
    {"text.mp4",
     [](const std::string& dir) {
       TestClip::Save(dir + "/text.mp4", {'n', 'o', 't', '\n'});
     },
     "cannot be opened"},
};

class BadClipTest : public VideoPlayerTest, public ::testing::WithParamInterface<BadClip> {};

// Whatever is wrong, the clip is reported once with its file, and its length
// is 0 so whoever waits for it moves on at once.
TEST_P(BadClipTest, IsReportedOnceAndHasNoLength) {
  GetParam().make(ClipDir());
  LogCapture log;
  VideoPlayer& player = MakePlayer(GetParam().name);
  auto target = std::make_shared<RenderTexture>(64, 48);
  player.SetTargetTexture(target);
  EXPECT_EQ(player.GetLength(), 0.0);
  player.Play();
  EXPECT_FALSE(player.IsPlaying());
  RunSteps(3);
  Render();
  EXPECT_EQ(player.GetLength(), 0.0);
  EXPECT_EQ(player.GetShownFrame(), -1);
  const auto errors = log.At(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(ClipDir() + "/" + GetParam().name), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(GetParam().reason), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(Clips, BadClipTest, ::testing::ValuesIn(BAD_CLIPS), [](const auto& test) {
  std::string name = test.param.name;
  std::erase_if(name, [](char c) { return c == '-' || c == '.'; });
  return name;
});

}  // namespace
}  // namespace kolva::testing
