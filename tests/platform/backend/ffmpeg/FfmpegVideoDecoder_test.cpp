#include "platform/backend/ffmpeg/FfmpegVideoDecoder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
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

// FFmpeg's converter writes whole blocks of pixels, past the end of a row
// that is not a whole number of them (and so past the end of the last row):
// the caller's pixels get the frame's rows and nothing before, between or
// after them, whatever the width. The sanitizer does not watch FFmpeg's
// writes, so guard words around the rows tell.
TEST(FfmpegVideoDecoderConversionTest, WritesTheFramesRowsAndNothingAroundThemAtAnyWidth) {
  constexpr std::uint32_t GUARD = 0x5AFEF00Du;
  constexpr std::size_t GAP = 3;    // words between two rows
  constexpr std::size_t TAIL = 64;  // words after the last row
  const struct {
    int width;
    int height;
  } sizes[] = {{2, 2}, {4, 8}, {6, 6}, {20, 14}, {34, 10}, {64, 48}};
  TempDir dir;
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    const std::string path = dir.Path() + "/clip.mp4";
    std::string error;
    ASSERT_TRUE(TestClip::WriteSized(path, size.width, size.height, 2, 12, error)) << error;
    FfmpegVideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(path, error)) << error;
    const auto width = static_cast<std::size_t>(size.width);
    const std::size_t pitch = width + GAP;
    const std::size_t rows = static_cast<std::size_t>(size.height);
    std::vector<std::uint32_t> pixels(pitch * rows + TAIL, GUARD);
    for (int frame = 0; frame < 2; ++frame) {
      VideoFrameTime time;
      ASSERT_TRUE(decoder.ReadFrame(time, error)) << error;
      ASSERT_TRUE(decoder.ConvertFrame(pixels.data(), static_cast<int>(pitch * 4), error)) << error;
      std::size_t guardsBroken = 0;
      std::size_t wrongPixels = 0;
      for (std::size_t i = 0; i < pixels.size(); ++i) {
        const bool inRow = i < pitch * rows && i % pitch < width;
        if (!inRow) {
          guardsBroken += pixels[i] != GUARD ? 1 : 0;
        } else if (TestClip::IndexOf(pixels[i]) != frame || pixels[i] >> 24 != 0xFFu) {
          ++wrongPixels;
        }
      }
      EXPECT_EQ(guardsBroken, 0u) << "frame " << frame << ": words written outside the rows";
      EXPECT_EQ(wrongPixels, 0u) << "frame " << frame << ": pixels not of the frame's colour";
    }
  }
}

// A damaged index may give a frame a size no frame has (one too big for the
// demuxer's field comes back negative): the check that every frame lies
// inside the file does not overflow on it (the sanitizer build tells), and
// each such clip is refused with a reason or plays to its end.
TEST_F(FfmpegVideoDecoderTest, AnIndexOfImpossibleFrameSizesIsHandled) {
  const std::uint32_t sizes[] = {0x20000000u, 0x30000000u, 0x3FFFFFFFu, 0x7FFFFFFFu, 0xFFFFFFF0u};
  for (const std::uint32_t size : sizes) {
    SCOPED_TRACE(size);
    std::vector<char> bytes = TestClip::Read(m_Path);
    // The sample size box: its header, a version word, one size for all
    // samples (0: each has its own), the count, then the sizes.
    const std::string tag = "stsz";
    const auto at = std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end());
    ASSERT_NE(at, bytes.end());
    const auto first = static_cast<std::size_t>(at - bytes.begin()) + 4 + 4 + 4 + 4;
    ASSERT_LE(first + 4, bytes.size());
    for (int i = 0; i < 4; ++i) {
      bytes[first + static_cast<std::size_t>(i)] = static_cast<char>(size >> (24 - 8 * i));
    }
    const std::string damaged = m_Dir.Path() + "/damaged.mp4";
    TestClip::Save(damaged, bytes);
    FfmpegVideoDecoder decoder;
    std::string error;
    if (!decoder.Open(damaged, error)) {
      EXPECT_NE(error, "");
      continue;
    }
    VideoFrameTime time;
    for (int frame = 0; frame < 10 && decoder.ReadFrame(time, error); ++frame) {
      EXPECT_TRUE(decoder.ConvertFrame(m_Pixels.data(), TestClip::WIDTH * 4, error)) << error;
    }
  }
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
