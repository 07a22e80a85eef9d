/*
 * Feeds short score texts to ParseScore and checks which sizes it accepts. Refused texts come from
 * a table and must return false with a message that names the problem; the one accepted text sits
 * exactly on the limit for the tail.
 */
#include "Score.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kolva::testing {
namespace {

// `error` is only a part of the expected message, and `name` becomes the suffix of the test's
// name.
struct BadScore {
  const char* name;
  const char* text;
  const char* error;
};

class AudioSynthScoreTest : public ::testing::TestWithParam<BadScore> {};

// A broken score is refused with a message, never rendered: a length or a
// repeat count beyond reason would make the tool try to allocate it all.
TEST_P(AudioSynthScoreTest, RefusesAScoreOfAnUnusableSize) {
  audiosynth::Score score;
  std::string error;
  EXPECT_FALSE(audiosynth::ParseScore(GetParam().text, score, error));
  EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// The length limit is on seconds, not beats: one beat at tempo 0.0001 lasts 60 / 0.0001 = 600000
// s. The tail is measured in beats and may be neither negative nor longer than the segment.
INSTANTIATE_TEST_SUITE_P(Lengths, AudioSynthScoreTest,
                         ::testing::Values(BadScore{"NoBeats", "beats 0\n", "missing 'beats'"},
                                           BadScore{"TooManyBeats", "beats 1e12\n", "at most 600 seconds"},
                                           BadScore{"TooSlow", "tempo 0.0001\nbeats 1\n", "at most 600 seconds"},
                                           BadScore{"TailLongerThanTheSegment", "beats 4\ntail 5\n", "'tail'"},
                                           BadScore{"NegativeTail", "beats 4\ntail -1\n", "'tail'"},
                                           BadScore{"TooManyRepeats",
                                                    "beats 1\ninstrument a\n wave sine\nend\n"
                                                    "seq a 0 1 rep=1000000000 every=1 : C4\n",
                                                    "'rep' must be from 1 to 1000"}),
                         [](const auto& test) { return std::string(test.param.name); });

// Eight beats at 120 are 4 s and the equally long tail another 4 s, so the length of 8 s includes
// the tail.
TEST(AudioSynthScore, AcceptsASegmentWithATailOfOneSegment) {
  audiosynth::Score score;
  std::string error;
  ASSERT_TRUE(audiosynth::ParseScore("tempo 120\nbeats 8\ntail 8\n", score, error)) << error;
  EXPECT_DOUBLE_EQ(score.LengthSeconds(), 8.0);
}

}  // namespace
}  // namespace kolva::testing
