#include "platform/backend/ffmpeg/FfmpegVideoDecoder.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "testkit/TempDir.hpp"
#include "video/TestClip.hpp"

namespace kolva::testing {
namespace {

class FfmpegVideoDecoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(TestClip::Write(m_Path, 6, 12, error)) << error;
    ASSERT_TRUE(m_Decoder.Open(m_Path, error)) << error;
  }

  /// Reads the next frame and the index its colour shows.
  int NextColourIndex(VideoFrameTime& time) {
    std::string error;
    EXPECT_TRUE(m_Decoder.ReadFrame(time, error)) << error;
    EXPECT_TRUE(m_Decoder.ConvertFrame(m_Pixels.data(), TestClip::WIDTH * 4, error)) << error;
    EXPECT_EQ(m_Pixels.front() >> 24, 0xFFu) << "frames are opaque";
    return TestClip::IndexOf(m_Pixels[m_Pixels.size() / 2]);
  }

  TempDir m_Dir;
  std::string m_Path = m_Dir.Path() + "/six.mp4";
  FfmpegVideoDecoder m_Decoder;
  std::vector<std::uint32_t> m_Pixels = std::vector<std::uint32_t>(TestClip::WIDTH * TestClip::HEIGHT);
};

// The clip stores frames out of showing order (B-frames): the decoder gives
// them in showing order, each with its place in time.
TEST_F(FfmpegVideoDecoderTest, GivesEveryFrameInShowingOrderWithItsTime) {
  for (int i = 0; i < 6; ++i) {
    VideoFrameTime time;
    EXPECT_EQ(NextColourIndex(time), i);
    EXPECT_EQ(time.Index, i);
    EXPECT_NEAR(time.Start, i / 12.0, 1e-9);
    EXPECT_NEAR(time.End, (i + 1) / 12.0, 1e-9);
  }
  VideoFrameTime time;
  std::string error;
  EXPECT_FALSE(m_Decoder.ReadFrame(time, error));
  EXPECT_EQ(error, "") << "the end of the clip is not an error";
  // The last frame stays current after the end.
  ASSERT_TRUE(m_Decoder.ConvertFrame(m_Pixels.data(), TestClip::WIDTH * 4, error)) << error;
  EXPECT_EQ(TestClip::IndexOf(m_Pixels[0]), 5);
}

TEST_F(FfmpegVideoDecoderTest, RewindGoesBackToTheFirstFrame) {
  VideoFrameTime time;
  for (int i = 0; i < 4; ++i) {
    NextColourIndex(time);
  }
  std::string error;
  ASSERT_TRUE(m_Decoder.Rewind(error)) << error;
  EXPECT_EQ(NextColourIndex(time), 0);
  EXPECT_EQ(time.Index, 0);
  EXPECT_EQ(NextColourIndex(time), 1);
}

// A clip file whose bytes are a list of other files (a concatenation list,
// a playlist) is refused: FFmpeg would otherwise open what it names, other
// files or the network, and play that.
TEST_F(FfmpegVideoDecoderTest, AFileThatNamesOtherFilesIsRefusedNotFollowed) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a concatenation list", "ffconcat version 1.0\nfile 'six.mp4'\n"},
      {"a playlist", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\nsix.mp4\n#EXT-X-ENDLIST\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string list = m_Dir.Path() + "/list.mp4";
    std::ofstream(list, std::ios::binary | std::ios::trunc) << c.text;
    FfmpegVideoDecoder decoder;
    std::string error;
    EXPECT_FALSE(decoder.Open(list, error));
    EXPECT_EQ(error.rfind("cannot be opened: ", 0), 0u) << error;
  }
}

}  // namespace
}  // namespace kolva::testing
