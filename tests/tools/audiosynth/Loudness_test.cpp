#include "Loudness.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Mixdown.hpp"
#include "Score.hpp"
#include "Voice.hpp"

namespace kolva::testing {
namespace {

constexpr double PI = 3.14159265358979323846;

std::vector<float> Sine(double hz, double amplitude, double seconds, double phase = 0.0) {
  const auto frames = static_cast<std::size_t>(seconds * audiosynth::SAMPLE_RATE);
  std::vector<float> stereo(frames * 2);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / audiosynth::SAMPLE_RATE;
    const auto s = static_cast<float>(amplitude * std::sin(2.0 * PI * hz * t + phase));
    stereo[2 * i] = s;
    stereo[2 * i + 1] = s;
  }
  return stereo;
}

// The meter's own calibration: a 1 kHz sine at -20 dBFS in both channels
// reads -20 LUFS; the same at -80 dBFS is below the absolute gate.
TEST(AudioSynthLoudness, ReadsASineAtOneKilohertzAtItsLevel) {
  for (bool circular : {false, true}) {
    const auto tone = Sine(1000.0, std::pow(10.0, -20.0 / 20.0), 3.0);
    EXPECT_NEAR(audiosynth::Loudness::Integrated(tone.data(), tone.size() / 2, circular), -20.0, 0.1);
  }
  const auto quiet = Sine(1000.0, std::pow(10.0, -80.0 / 20.0), 3.0);
  EXPECT_LT(audiosynth::Loudness::Integrated(quiet.data(), quiet.size() / 2, false), -70.0);
}

// A sine at a quarter of the rate, 45 degrees off its samples: every sample
// is at 0.707 of the crest, which falls between them. The true peak finds it.
TEST(AudioSynthLoudness, FindsThePeakBetweenTheSamples) {
  const auto tone = Sine(audiosynth::SAMPLE_RATE / 4.0, 1.0, 0.5, PI / 4.0);
  float samplePeak = 0.0f;
  for (float s : tone) {
    samplePeak = std::max(samplePeak, std::fabs(s));
  }
  EXPECT_NEAR(samplePeak, 0.7071f, 0.001f);
  EXPECT_NEAR(audiosynth::Loudness::TruePeak(tone.data(), tone.size() / 2, true), 1.0f, 0.02f);
}

// A score with a loudness line comes out at that loudness, looped as it is
// heard, with its true peak under its peak line, even when reaching the
// loudness needs the limiter (a loud, peaky drum loop).
TEST(AudioSynthLoudness, MastersAScoreToItsLoudnessUnderItsPeak) {
  const char* const text =
      "tempo 120\nbeats 8\ntail 2\npeak -1\nloudness -12\n"
      "instrument kick\n wave kick\n env 0.001 0.3 0 0.1\n volume 1\nend\n"
      "instrument pad\n wave saw\n env 0.2 0.2 0.6 0.5\n volume 0.05\nend\n"
      "seq kick 0 1 rep=8 every=1 : x\n"
      "chords pad 0 4 : Am F\n";
  audiosynth::Score score;
  std::string error;
  ASSERT_TRUE(audiosynth::ParseScore(text, score, error)) << error;
  std::string note;
  const auto mix = audiosynth::RenderScore(score, "", note);
  const std::size_t segment = 4 * audiosynth::SAMPLE_RATE;
  std::vector<float> loop(mix.begin(), mix.begin() + static_cast<std::ptrdiff_t>(2 * segment));
  for (std::size_t i = 2 * segment; i < mix.size(); ++i) {
    loop[i - 2 * segment] += mix[i];
  }
  EXPECT_NEAR(audiosynth::Loudness::Integrated(loop.data(), segment, true), -12.0, 0.3);
  EXPECT_LE(audiosynth::Loudness::TruePeak(loop.data(), segment, true), std::pow(10.0f, -1.0f / 20.0f) * 1.001f);
}

TEST(AudioSynthLoudness, RefusesALoudnessAboveFullScale) {
  audiosynth::Score score;
  std::string error;
  EXPECT_FALSE(audiosynth::ParseScore("beats 1\nloudness 3\n", score, error));
  EXPECT_NE(error.find("'loudness'"), std::string::npos) << error;
}

}  // namespace
}  // namespace kolva::testing
