/*
 * Checks VorbisDecoder and SoundFileDecoder against sound made on the spot: a computed tone is
 * stored as 16-bit PCM in a WAV, an outside encoder turns that into Ogg Vorbis, and the decoded
 * samples are compared with the tone. A decoder has to be opened before it is read, and reading
 * goes on until a call gives 0 frames. That 0 stands for the end and for a failure alike, so the
 * tests look at the error string to tell them apart. Files live in a TempDir local to the test.
 */
#include "platform/audio/VorbisDecoder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "WavWriter.hpp"
#include "platform/audio/AudioFormat.hpp"
#include "platform/audio/SoundFileDecoder.hpp"
#include "testkit/TempDir.hpp"

// The Ogg Vorbis files here are encoded by the same oggenc the build uses
// (KOLVA_OGGENC), from WAVs written byte by byte: no binary files in the
// repository.

namespace kolva {
namespace {

using testing::MakeWav;
using testing::Pcm16;
using testing::TempDir;
using testing::WavSpec;
using testing::WriteFile;

/// A tone of `frames` frames at `rate` Hz in `channels` channels, as the
/// float value of each interleaved sample.
std::vector<float> Tone(std::uint32_t frames, std::uint32_t rate, int channels) {
  // The first channel sounds at 440 Hz and the other at 660 Hz, so swapped or merged channels
  // would not match. The peak of 0.5 leaves headroom for the overshoot of a lossy codec.
  std::vector<float> out;
  for (std::uint32_t i = 0; i < frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    for (int ch = 0; ch < channels; ++ch) {
      out.push_back(0.5f * std::sin(2.0f * 3.14159265f * (ch == 0 ? 440.0f : 660.0f) * t));
    }
  }
  return out;
}

/// Encodes `samples` into an Ogg Vorbis file at `path`, as the build does.
bool EncodeOgg(const std::string& path, const std::vector<float>& samples, std::uint32_t rate, int channels) {
  // Samples must lie within -1 to 1 to fit 16 bits after scaling: 0.25 becomes 8191.75, which
  // rounds to 8192.
  std::vector<std::int16_t> pcm;
  pcm.reserve(samples.size());
  for (const float s : samples) {
    pcm.push_back(static_cast<std::int16_t>(std::lround(s * 32767.0f)));
  }
  WavSpec spec;
  spec.rate = rate;
  spec.channels = static_cast<std::uint16_t>(channels);
  const std::string wav = path + ".wav";
  WriteFile(wav, MakeWav(spec, Pcm16(pcm)));
  // A fixed stream serial replaces the random one the encoder would otherwise pick, so equal input
  // does not give files that differ by it.
  const std::string command =
      std::string(KOLVA_OGGENC) + " --quiet --quality 4 --serial 1 -o '" + path + "' '" + wav + "'";
  // Zero means that the shell ran and the encoder reported success; an encoder that cannot be
  // started also ends up as false here.
  return std::system(command.c_str()) == 0;
}

TEST(VorbisDecoderTest, DecodesStereoAndMonoAsTheGamesStereoFrames) {
  const TempDir dir;
  for (const int channels : {2, 1}) {
    const std::vector<float> tone = Tone(24000, AUDIO_SAMPLE_RATE, channels);
    const std::string path = dir.File("tone" + std::to_string(channels) + ".ogg");
    ASSERT_TRUE(EncodeOgg(path, tone, AUDIO_SAMPLE_RATE, channels));

    VorbisDecoder floats;
    std::string error;
    ASSERT_TRUE(floats.Open(path, error)) << error;
    EXPECT_EQ(floats.GetFrameCount(), 24000u) << "the length is exactly the WAV's";
    std::vector<float> decoded(2 * 24000 + 2);
    std::uint32_t got = 0;
    // `got` counts frames while the buffer holds two floats per frame, hence 2 * got. A short
    // block does not end the loop, only 0 does; 24000 is no multiple of 5000, so at least one
    // block is short.
    while (const std::uint32_t n = floats.Read(decoded.data() + 2 * got, 5000, error)) {
      got += n;
    }
    EXPECT_EQ(got, 24000u);
    EXPECT_TRUE(error.empty()) << error;
    double squaredError = 0.0;
    for (std::uint32_t i = 0; i < 24000; ++i) {
      for (int ch = 0; ch < 2; ++ch) {
        // Mono must come back in both output channels, so left and right are held against the same
        // tone sample. For frame 10, right channel, the index is 21 in the stereo tone and 10 in
        // the mono one.
        const float want = tone[static_cast<std::size_t>(i) * channels + (channels == 2 ? ch : 0)];
        squaredError += std::pow(decoded[2 * i + ch] - want, 2.0);
      }
    }
    // Vorbis is lossy, so single samples may be off; the root mean square over 24000 * 2 samples
    // is what has to stay small, here 2% of the tone's peak.
    EXPECT_LT(std::sqrt(squaredError / 48000.0), 0.01) << "the tone comes back within the codec's error";

    VorbisDecoder shorts;
    ASSERT_TRUE(shorts.Open(path, error));
    std::vector<std::int16_t> pcm(2 * 24000);
    EXPECT_EQ(shorts.ReadPcm16(pcm.data(), 24000, error), 24000u);
    // The step is odd, so the checked samples alternate between left and right. Two 16-bit steps
    // of tolerance leave room for rounding to whole numbers.
    for (std::size_t i = 0; i < pcm.size(); i += 997) {
      EXPECT_NEAR(pcm[i] / 32768.0f, decoded[i], 2.0f / 32768.0f) << "sample " << i;
    }
    EXPECT_EQ(shorts.ReadPcm16(pcm.data(), 10, error), 0u) << "nothing past the end";
  }
}

TEST(VorbisDecoderTest, RefusesWhatItCannotPlayWithASentenceSayingWhy) {
  const TempDir dir;
  // A sound Ogg Vorbis file in all but its rate, so the refusal must come from the rate check.
  ASSERT_TRUE(EncodeOgg(dir.File("cd.ogg"), Tone(4410, 44100, 2), 44100, 2));
  WriteFile(dir.File("text.ogg"), {'n', 'o', 't', ' ', 'a', 'n', ' ', 'o', 'g', 'g'});
  const struct {
    const char* file;
    const char* says;
  } cases[] = {
      {"cd.ogg", "it is at 44100 Hz; the game plays Ogg Vorbis at 48000 Hz"},
      {"text.ogg", "it is not a readable Ogg Vorbis file"},
      {"missing.ogg", "it cannot be opened"},
  };
  for (const auto& c : cases) {
    VorbisDecoder decoder;
    std::string error;
    EXPECT_FALSE(decoder.Open(dir.File(c.file), error)) << c.file;
    EXPECT_EQ(error, c.says) << c.file;
    // A decoder whose Open failed may still be read, and gives no frames.
    float frame[2];
    EXPECT_EQ(decoder.Read(frame, 1, error), 0u) << c.file;
  }
}

TEST(VorbisDecoderTest, AFileCutShortEndsEarlyWithAnError) {
  const TempDir dir;
  const std::string whole = dir.File("whole.ogg");
  ASSERT_TRUE(EncodeOgg(whole, Tone(48000, AUDIO_SAMPLE_RATE, 2), AUDIO_SAMPLE_RATE, 2));
  const auto size = std::filesystem::file_size(whole);
  std::filesystem::copy_file(whole, dir.File("cut.ogg"));
  std::filesystem::resize_file(dir.File("cut.ogg"), size / 2);
  VorbisDecoder decoder;
  std::string error;
  // Both outcomes are accepted: a refusal with a reason, or a clip that plays up to the cut.
  if (!decoder.Open(dir.File("cut.ogg"), error)) {
    EXPECT_FALSE(error.empty());  // the length could not be found: refused at once
    return;
  }
  std::vector<float> block(2 * 4096);
  std::uint32_t got = 0;
  while (const std::uint32_t n = decoder.Read(block.data(), 4096, error)) {
    got += n;
  }
  // The frame count still promises the whole length, so a caller must not take it for the number
  // of frames it will get.
  EXPECT_LT(got, decoder.GetFrameCount());
  EXPECT_EQ(error, "its sound data ends early");
}

TEST(SoundFileDecoderTest, ReadsOggByItsNameAndEverythingElseAsWav) {
  // Only the last extension counts, in either case, and a bare "ogg" without a dot has none. These
  // files do not exist: the name alone decides.
  EXPECT_TRUE(SoundFileDecoder::IsOgg("music/Brannoch.ogg"));
  EXPECT_TRUE(SoundFileDecoder::IsOgg("JUMP.OGG"));
  EXPECT_FALSE(SoundFileDecoder::IsOgg("jump.wav"));
  EXPECT_FALSE(SoundFileDecoder::IsOgg("ogg"));
  EXPECT_FALSE(SoundFileDecoder::IsOgg("a.ogg.wav"));

  const TempDir dir;
  ASSERT_TRUE(EncodeOgg(dir.File("a.ogg"), Tone(4800, AUDIO_SAMPLE_RATE, 2), AUDIO_SAMPLE_RATE, 2));
  WavSpec spec;
  // 2 * 1200 samples in the default stereo layout make 1200 frames.
  WriteFile(dir.File("a.wav"), MakeWav(spec, Pcm16(std::vector<std::int16_t>(2 * 1200, 100))));
  for (const auto& [file, frames] : {std::pair{"a.ogg", 4800u}, std::pair{"a.wav", 1200u}}) {
    SoundFileDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.Open(dir.File(file), error)) << file << ": " << error;
    EXPECT_EQ(decoder.GetFrameCount(), frames) << file;
    std::vector<std::int16_t> pcm(2 * frames);
    EXPECT_EQ(decoder.ReadPcm16(pcm.data(), frames, error), frames) << file;
  }
  // A good WAV under an .ogg name gets the Vorbis decoder's message: the contents are not used to
  // fall back to the other decoder.
  SoundFileDecoder wavNamedOgg;
  std::string error;
  std::filesystem::copy_file(dir.File("a.wav"), dir.File("b.ogg"));
  EXPECT_FALSE(wavNamedOgg.Open(dir.File("b.ogg"), error));
  EXPECT_EQ(error, "it is not a readable Ogg Vorbis file");
}

}  // namespace
}  // namespace kolva
