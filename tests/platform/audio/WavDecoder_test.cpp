/*
 * Tests WavDecoder on files built byte by byte, written to a temporary directory and opened from
 * there. Good files must come back sample for sample; the rest must be refused by Open with a
 * message that names the reason. MakeWav gives the plain layout with header fields changed through
 * WavSpec, while WavWithChunks and FormatChunk serve the cases where chunks are added, missing,
 * malformed or out of order. Reading moves a decoder forward, so the float check opens the same
 * file again with a second one.
 */
#include "platform/audio/WavDecoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WavWriter.hpp"
#include "testkit/TempDir.hpp"

namespace kolva::testing {
namespace {

/// The sound data of a stereo 16-bit WAV whose chunks are laid out by hand:
/// `before` comes between "WAVE" and the data chunk (a format chunk, others).
std::vector<std::uint8_t> WavWithChunks(const std::vector<std::uint8_t>& before,
                                        const std::vector<std::uint8_t>& data) {
  // No pad byte follows the data, so its size must be even if another chunk is to be appended
  // after it.
  std::vector<std::uint8_t> out;
  PutTag(out, "RIFF");
  // A decoder that trusted this total would find no chunks at all, so the files that must open
  // also prove that it goes by the chunks' own sizes.
  PutU32(out, 0);  // wrong, as in many good files
  PutTag(out, "WAVE");
  out.insert(out.end(), before.begin(), before.end());
  PutTag(out, "data");
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

/// A format chunk of `size` bytes (16, or 18 with an empty extension) for
/// 16-bit stereo PCM at 48 kHz.
std::vector<std::uint8_t> FormatChunk(std::uint32_t size) {
  std::vector<std::uint8_t> out;
  PutTag(out, "fmt ");
  PutU32(out, size);
  PutU16(out, 1);
  PutU16(out, 2);
  PutU32(out, 48000);
  // Bytes per second: 48000 frames of 4 bytes, that is 2 channels of 2 bytes each. The block size
  // below is the same 4.
  PutU32(out, 48000 * 4);
  PutU16(out, 4);
  PutU16(out, 16);
  // `size` must be at least 16, since the unsigned subtraction would wrap below that. With 18 it
  // adds two zero bytes, the length field of an empty extension.
  out.resize(out.size() + (size - 16), 0);
  return out;
}

std::string OpenError(const std::string& path) {
  WavDecoder decoder;
  std::string error;
  // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void. If
  // the file opens after all, the failure is recorded and the caller still gets the string.
  EXPECT_FALSE(decoder.Open(path, error)) << path;
  return error;
}

TEST(WavDecoderTest, SixteenBitStereoAt48kIsCopiedExactlyInBlocks) {
  TempDir dir;
  std::vector<std::int16_t> samples;
  samples.reserve(2 * 5000);
  for (int i = 0; i < 2 * 5000; ++i) {
    // Neighbouring samples differ, so a repeated, lost or swapped one shows. Near the end the ramp
    // leaves the 16-bit range and wraps: i = 8967 gives 32769, stored as -32767.
    samples.push_back(static_cast<std::int16_t>(i * 7 - 30000));
  }
  const std::string path = dir.Path() + "/long.wav";
  WriteFile(path, MakeWav(WavSpec{}, Pcm16(samples)));
  WavDecoder decoder;
  std::string error;
  ASSERT_TRUE(decoder.Open(path, error)) << error;
  EXPECT_EQ(decoder.GetFrameCount(), 5000u);
  std::vector<std::int16_t> out(samples.size());
  std::uint32_t done = 0;
  // 777 does not divide 5000, so the last block is cut by the end of the data: six full blocks
  // make 4662 frames and 338 remain.
  while (const std::uint32_t got = decoder.ReadPcm16(out.data() + 2 * done, 777, error)) {
    done += got;
  }
  EXPECT_EQ(done, 5000u);
  EXPECT_EQ(decoder.GetPosition(), 5000u);
  EXPECT_EQ(out, samples);
  EXPECT_TRUE(error.empty()) << error;

  // The same frames as floats, sample / 32768, across blocks.
  WavDecoder floats;
  ASSERT_TRUE(floats.Open(path, error)) << error;
  std::vector<float> read(samples.size());
  ASSERT_EQ(floats.Read(read.data(), 5000, error), 5000u);
  // The first sample, one from the middle and the last. 4097 is odd, so it is the right channel of
  // frame 2048.
  for (const std::size_t i : {std::size_t{0}, std::size_t{4097}, samples.size() - 1}) {
    EXPECT_FLOAT_EQ(read[i], static_cast<float>(samples[i]) / 32768.0f) << i;
  }
  EXPECT_EQ(floats.Read(read.data(), 10, error), 0u) << "the end";
}

TEST(WavDecoderTest, OtherChunksAndAnExtendedFormatChunkAreSkipped) {
  TempDir dir;
  std::vector<std::uint8_t> before;
  PutTag(before, "LIST");
  // The size leaves out the pad byte: the decoder has to step over 4 bytes for a size of 3, or it
  // would look for the next tag one byte too early.
  PutU32(before, 3);
  before.insert(before.end(), {'a', 'b', 'c', 0});  // odd size: one pad byte
  const std::vector<std::uint8_t> format = FormatChunk(18);
  before.insert(before.end(), format.begin(), format.end());
  const std::string path = dir.Path() + "/chunks.wav";
  WriteFile(path, WavWithChunks(before, Pcm16({16384, -8192, 0, 32767})));
  WavDecoder decoder;
  std::string error;
  ASSERT_TRUE(decoder.Open(path, error)) << error;
  std::vector<std::int16_t> out(4);
  ASSERT_EQ(decoder.ReadPcm16(out.data(), 2, error), 2u);
  EXPECT_EQ(out, (std::vector<std::int16_t>{16384, -8192, 0, 32767}));
}

// A sound in any other format is refused saying what it holds and what the
// game plays, so whoever made it knows how to export it again.
TEST(WavDecoderTest, AnyOtherFormatIsRefusedSayingWhatItHolds) {
  // `holds` is only the part of the message that matters for the case. The extensible tag is
  // refused even though its bits, channels and rate are the ones the game plays.
  const struct {
    const char* name;
    std::uint16_t tag;
    std::uint16_t bits;
    std::uint16_t channels;
    std::uint32_t rate;
    const char* holds;
  } cases[] = {
      {"float", 3, 32, 2, 48000, "it holds format 3 of 32 bits, 2 channel(s) at 48000 Hz"},
      {"24-bit", 1, 24, 2, 48000, "it holds PCM of 24 bits"},
      {"8-bit", 1, 8, 2, 48000, "it holds PCM of 8 bits"},
      {"mu-law", 7, 8, 2, 48000, "it holds format 7 of 8 bits"},
      {"extensible", 0xFFFE, 16, 2, 48000, "it holds format 65534 of 16 bits"},
      {"mono", 1, 16, 1, 48000, "1 channel(s) at 48000 Hz"},
      {"44.1 kHz", 1, 16, 2, 44100, "2 channel(s) at 44100 Hz"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WavSpec spec;
    spec.formatTag = c.tag;
    spec.bits = c.bits;
    spec.channels = c.channels;
    spec.rate = c.rate;
    const std::string path = dir.Path() + "/other.wav";
    // 96 bytes are a whole number of frames in each of these formats, such as 16 of 6 bytes for
    // 24-bit stereo, so no case fails for a partial frame.
    WriteFile(path, MakeWav(spec, std::vector<std::uint8_t>(96, 0)));
    const std::string error = OpenError(path);
    EXPECT_NE(error.find(c.holds), std::string::npos) << error;
    EXPECT_NE(error.find("the game plays WAV of 16-bit PCM, 2 channels at 48000 Hz"), std::string::npos) << error;
  }
}

TEST(WavDecoderTest, ABrokenHeaderSaysWhatIsWrong) {
  const std::vector<std::uint8_t> pcm = Pcm16({1, 2, 3, 4});
  const std::vector<std::uint8_t> format = FormatChunk(16);
  std::vector<std::uint8_t> shortFormat;
  PutTag(shortFormat, "fmt ");
  // Two bytes less than the 16 a PCM format chunk needs; the bytes are all there, so it is the
  // declared size that is too small.
  PutU32(shortFormat, 14);
  shortFormat.resize(shortFormat.size() + 14, 0);
  std::vector<std::uint8_t> badAlign = format;
  // 8 bytes of chunk header, then 12 into the fields: the low byte of the block size. 2
  // contradicts 2 channels * 16 bits / 8 = 4.
  badAlign[8 + 12] = 2;  // the block size of mono
  // The format does exist here, only after the data. The error is the same as with no format at
  // all, so the order of the chunks is binding.
  std::vector<std::uint8_t> dataFirst = WavWithChunks({}, pcm);
  dataFirst.insert(dataFirst.end(), format.begin(), format.end());
  WavSpec truncated;
  // The header promises 64000 bytes while only the 8 bytes of `pcm` follow.
  truncated.declaredDataSize = 64000;
  std::vector<std::uint8_t> noData = WavWithChunks(format, {});
  // With empty data the last 8 bytes are just the tag and the size, so the file now ends right
  // after its format chunk.
  noData.resize(noData.size() - 8);  // drop the data chunk's header
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* error;
  } cases[] = {
      {"no data", noData, "it has no sound data"},
      {"no format", WavWithChunks({}, pcm), "its sound data comes before its format"},
      {"data before the format", dataFirst, "its sound data comes before its format"},
      {"format cut short", WavWithChunks(shortFormat, pcm), "its format chunk is cut short"},
      {"block size", WavWithChunks(badAlign, pcm), "its block size does not match its channels and bits"},
      {"truncated", MakeWav(truncated, pcm), "it is truncated"},
      {"not a WAV", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "it is not a RIFF WAVE file"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.Path() + "/broken.wav";
    // The same path is written anew for each case; the decoder inside OpenError is gone by then,
    // so none still holds the file.
    WriteFile(path, c.bytes);
    const std::string error = OpenError(path);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  EXPECT_EQ(OpenError(dir.Path() + "/missing.wav"), "the file cannot be opened");
}

}  // namespace
}  // namespace kolva::testing
