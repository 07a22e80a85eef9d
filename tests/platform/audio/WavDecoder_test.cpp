#include "platform/audio/WavDecoder.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "WavWriter.hpp"
#include "testkit/TempDir.hpp"

namespace kolva::testing {
namespace {

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<std::uint8_t> out;
  for (const int v : values) {
    out.push_back(static_cast<std::uint8_t>(v));
  }
  return out;
}

std::vector<std::uint8_t> Float32(std::initializer_list<float> values) {
  std::vector<std::uint8_t> out;
  for (const float v : values) {
    PutU32(out, std::bit_cast<std::uint32_t>(v));
  }
  return out;
}

std::vector<std::uint8_t> Float64(std::initializer_list<double> values) {
  std::vector<std::uint8_t> out;
  for (const double v : values) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    PutU32(out, static_cast<std::uint32_t>(bits));
    PutU32(out, static_cast<std::uint32_t>(bits >> 32));
  }
  return out;
}

/// A WAV with an extensible format chunk whose sub-format is `subFormat`,
/// a LIST chunk of odd size (padded) before the data.
std::vector<std::uint8_t> ExtensibleWav(std::uint16_t subFormat, std::uint16_t bits,
                                        const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> out;
  PutTag(out, "RIFF");
  PutU32(out, 0);  // wrong, as in many good files
  PutTag(out, "WAVE");
  PutTag(out, "LIST");
  PutU32(out, 3);
  out.insert(out.end(), {'a', 'b', 'c', 0});
  PutTag(out, "fmt ");
  PutU32(out, 40);
  PutU16(out, 0xFFFE);
  PutU16(out, 2);
  PutU32(out, 48000);
  PutU32(out, 48000u * 2 * bits / 8);
  PutU16(out, static_cast<std::uint16_t>(2 * bits / 8));
  PutU16(out, bits);
  PutU16(out, 22);
  PutU16(out, bits);
  PutU32(out, 3);  // channel mask
  PutU16(out, subFormat);
  out.insert(out.end(), {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71});
  PutTag(out, "data");
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

WavSpec Spec(std::uint16_t tag, std::uint16_t bits, std::uint16_t channels = 2) {
  WavSpec spec;
  spec.formatTag = tag;
  spec.bits = bits;
  spec.channels = channels;
  return spec;
}

TEST(WavDecoderTest, EveryEncodingGivesTheSameStereoFloats) {
  // Two frames: (0.5, -0.25), (0, 0.75), in each encoding.
  const std::vector<float> expected = {0.5f, -0.25f, 0.0f, 0.75f};
  const struct {
    const char* name;
    std::vector<std::uint8_t> file;
  } cases[] = {
      {"pcm8", MakeWav(Spec(1, 8), Bytes({192, 96, 128, 224}))},
      {"pcm16", MakeWav(Spec(1, 16), Pcm16({16384, -8192, 0, 24576}))},
      {"pcm24", MakeWav(Spec(1, 24), Bytes({0, 0, 0x40, 0, 0, 0xE0, 0, 0, 0, 0, 0, 0x60}))},
      {"pcm32", MakeWav(Spec(1, 32), Bytes({0, 0, 0, 0x40, 0, 0, 0, 0xE0, 0, 0, 0, 0, 0, 0, 0, 0x60}))},
      {"float32", MakeWav(Spec(3, 32), Float32({0.5f, -0.25f, 0.0f, 0.75f}))},
      {"float64", MakeWav(Spec(3, 64), Float64({0.5, -0.25, 0.0, 0.75}))},
      {"extensible-pcm16", ExtensibleWav(1, 16, Pcm16({16384, -8192, 0, 24576}))},
      {"extensible-float", ExtensibleWav(3, 32, Float32({0.5f, -0.25f, 0.0f, 0.75f}))},
      {"mono-to-both", MakeWav(Spec(1, 16, 1), Pcm16({16384, 0}))},  // checked below: each frame on both sides
      {"three-channels-keep-two", MakeWav(Spec(1, 16, 3), Pcm16({16384, -8192, 1000, 0, 24576, 1000}))},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.Path() + "/" + c.name + ".wav";
    WriteFile(path, c.file);
    WavDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.Open(path, error)) << error;
    ASSERT_EQ(decoder.GetFrameCount(), 2u);
    float out[4] = {9, 9, 9, 9};
    EXPECT_EQ(decoder.Read(out, 8, error), 2u);
    EXPECT_EQ(decoder.Read(out, 8, error), 0u) << "the end";
    const std::vector<float> want =
        std::string(c.name) == "mono-to-both" ? std::vector<float>{0.5f, 0.5f, 0.0f, 0.0f} : expected;
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(out[i], want[static_cast<std::size_t>(i)]) << i;
    }
  }
}

TEST(WavDecoderTest, LogarithmicEncodingsFollowG711) {
  TempDir dir;
  const struct {
    const char* name;
    std::uint16_t tag;
    std::vector<std::uint8_t> codes;
    float left;
    float right;
  } cases[] = {
      {"alaw", 6, Bytes({0xD5, 0xAA}), 8.0f / 32768.0f, 32256.0f / 32768.0f},
      {"mulaw", 7, Bytes({0xFF, 0x00}), 0.0f, -32124.0f / 32768.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.Path() + "/" + c.name + ".wav";
    WriteFile(path, MakeWav(Spec(c.tag, 8), c.codes));
    WavDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.Open(path, error)) << error;
    float out[2] = {};
    ASSERT_EQ(decoder.Read(out, 1, error), 1u);
    EXPECT_FLOAT_EQ(out[0], c.left);
    EXPECT_FLOAT_EQ(out[1], c.right);
  }
}

TEST(WavDecoderTest, SixteenBitFilesAtTheMixersRateAreCopiedExactlyInBlocks) {
  TempDir dir;
  std::vector<std::int16_t> samples;
  for (int i = 0; i < 2 * 5000; ++i) {
    samples.push_back(static_cast<std::int16_t>(i * 7 - 30000));
  }
  const std::string path = dir.Path() + "/long.wav";
  WriteFile(path, MakeWav(WavSpec{}, Pcm16(samples)));
  WavDecoder decoder;
  std::string error;
  ASSERT_TRUE(decoder.Open(path, error)) << error;
  EXPECT_TRUE(decoder.IsNativePcm16());
  std::vector<std::int16_t> out(samples.size());
  std::uint32_t done = 0;
  while (const std::uint32_t got = decoder.ReadPcm16(out.data() + 2 * done, 777, error)) {
    done += got;
  }
  EXPECT_EQ(done, 5000u);
  EXPECT_EQ(out, samples);
}

TEST(WavDecoderTest, ResampledSoundsKeepTheirLengthAndLevel) {
  TempDir dir;
  for (const std::uint32_t rate : {8000u, 22050u, 44100u, 96000u}) {
    SCOPED_TRACE(rate);
    WavSpec spec;
    spec.rate = rate;
    const std::string path = dir.Path() + "/r" + std::to_string(rate) + ".wav";
    WriteFile(path, MakeWav(spec, Pcm16(std::vector<std::int16_t>(2 * rate / 2, 8192))));  // 0.5 s of 0.25
    WavDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.Open(path, error)) << error;
    EXPECT_EQ(decoder.GetFrameCount(), 24000u);
    std::vector<float> out(2 * 24000);
    std::uint32_t done = 0;
    while (const std::uint32_t got = decoder.Read(out.data() + 2 * done, 1000, error)) {
      done += got;
    }
    EXPECT_EQ(done, 24000u);
    for (const std::uint32_t frame : {0u, 12000u, 23999u}) {
      EXPECT_NEAR(out[2 * frame], 0.25f, 1e-4f) << frame;
    }
  }
}

}  // namespace
}  // namespace kolva::testing
