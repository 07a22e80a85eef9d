/*
 * Checks how key lists turn into values over time, how a frame's SVG is rewritten from them, and
 * which animation descriptions are refused. Parse takes the JSON together with the SVG it refers
 * to, since parts are matched to SVG elements by id; FrameSvg then gives the text of one frame.
 * The refused descriptions all run against the same small SVG.
 */
#include "LogoAnimation.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kolva::testing {
namespace {

using videosynth::Ease;
using videosynth::Key;
using videosynth::LogoAnimation;

const char* const SVG =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"80\" viewBox=\"0 0 100 80\">"
    "<g id=\"badge\" transform=\"translate(10 20)\" fill=\"#fff\"><rect width=\"5\" height=\"5\"/></g>"
    "<path id=\"ring\" d=\"M50 10 A30 30 0 0 1 50 70\" stroke=\"#0ff\"/>"
    "</svg>";

TEST(LogoAnimation, HoldsTheEndKeysAndEasesBetweenThem) {
  // The ease of the later key shapes the way to it: at 3.0 s, halfway from 20 to 0, OutQuad has
  // covered 0.75 of the way and gives 5, where Linear would give 10. Before the first key and
  // after the last one the end values hold.
  const std::vector<Key> keys = {{1.0, 10.0, Ease::Linear}, {2.0, 20.0, Ease::Linear}, {4.0, 0.0, Ease::OutQuad}};
  struct Row {
    double time;
    double value;
  };
  for (const Row& row : {Row{0.0, 10.0}, Row{1.0, 10.0}, Row{1.5, 15.0}, Row{3.0, 5.0}, Row{4.0, 0.0}, Row{9.0, 0.0}}) {
    EXPECT_NEAR(LogoAnimation::ValueAt(keys, row.time, -1.0), row.value, 1e-9) << "at " << row.time << " s";
  }
  EXPECT_EQ(LogoAnimation::ValueAt({}, 1.0, 7.0), 7.0) << "no keys: the SVG's own value";
}

// A frame's group keeps its own transform after the animated move, turn and
// scale about the pivot; a swept path is redrawn as its arc so far.
TEST(LogoAnimation, RewritesTheAnimatedTagsOfAFrame) {
  LogoAnimation animation;
  std::string error;
  ASSERT_TRUE(animation.Parse(R"({"framesPerSecond": 10, "duration": 1,
      "parts": [{"id": "badge", "pivot": [50, 40],
                 "opacity": [{"t": 0, "v": 0}, {"t": 1, "v": 1}],
                 "y": [{"t": 0, "v": 30}, {"t": 1, "v": 0}],
                 "scale": [{"t": 0, "v": 0.5}, {"t": 1, "v": 1}]},
                {"id": "ring", "arc": [50, 40, 30, 0], "sweep": [{"t": 0, "v": 0}, {"t": 1, "v": 360}]}]})",
                              SVG, error))
      << error;
  // 10 frames per second for 1 s make 10 frames; the width comes from the SVG.
  EXPECT_EQ(animation.GetFrameCount(), 10);
  EXPECT_EQ(animation.GetWidth(), 100);
  // Frame 5 is at 0.5 s, halfway through each list: y is 15, scale 0.75, opacity 0.5 and sweep 180
  // degrees.
  const std::string half = animation.FrameSvg(5);
  // SVG applies a transform list from right to left, so the group's own translate(10 20) acts
  // first, then the scale about the pivot, then the move.
  EXPECT_NE(half.find("<g id=\"badge\" transform=\"translate(0 15) translate(50 40) scale(0.75) translate(-50 -40) "
                      "translate(10 20)\" opacity=\"0.5\" fill=\"#fff\">"),
            std::string::npos)
      << half;
  // The arc has its centre at 50,40 and radius 30, and angle 0 is at the top: 180 degrees
  // clockwise lead from 50,10 to 50,70.
  EXPECT_NE(half.find("<path id=\"ring\" d=\"M50 10 A30 30 0 0 1 50 70\" stroke=\"#0ff\"/>"), std::string::npos)
      << half;
  // A full turn needs two half arcs, because an SVG arc that ends where it starts draws nothing.
  const std::string whole = LogoAnimation::ArcPath({50, 40, 30, 0}, 360.0);
  EXPECT_EQ(whole, "M50 10 A30 30 0 0 1 50 70 A30 30 0 0 1 50 10 Z");
}

struct BadAnimation {
  const char* name;
  const char* json;
  const char* error;
};

class LogoAnimationErrorTest : public ::testing::TestWithParam<BadAnimation> {};

TEST_P(LogoAnimationErrorTest, IsRefusedWithAMessage) {
  LogoAnimation animation;
  std::string error;
  EXPECT_FALSE(animation.Parse(GetParam().json, SVG, error));
  EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// Each row breaks one rule and expects part of the message. The ArcOnAPath row puts its arc on
// badge, which is a <g>, and that is why it is refused. A part's id must match exactly one element
// of the SVG.
INSTANTIATE_TEST_SUITE_P(
    Animations, LogoAnimationErrorTest,
    ::testing::Values(
        BadAnimation{"NoDuration", R"({"duration": 0})", "\"duration\""},
        BadAnimation{"FractionalFrameRate", R"({"duration": 1, "framesPerSecond": 29.97})", "\"framesPerSecond\""},
        BadAnimation{"UnknownPart", R"({"duration": 1, "parts": [{"id": "nothing"}]})", "exactly one"},
        BadAnimation{"KeysOutOfTimeOrder", R"({"duration": 1, "parts": [{"id": "badge",
                          "x": [{"t": 1, "v": 0}, {"t": 0, "v": 1}]}]})",
                     "time order"},
        BadAnimation{"SweepWithoutArc", R"({"duration": 1, "parts": [{"id": "ring", "sweep": [{"t": 0, "v": 0}]}]})",
                     "needs an \"arc\""},
        BadAnimation{"ArcOnAPath", R"({"duration": 1, "parts": [{"id": "badge", "arc": [50, 40, 30, 0],
                          "sweep": [{"t": 0, "v": 0}]}]})",
                     "only a <path>"},
        BadAnimation{"UnknownEase", R"({"duration": 1, "parts": [{"id": "badge",
                          "opacity": [{"t": 0, "v": 1, "ease": "Bounce"}]}]})",
                     "unknown \"ease\""}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace kolva::testing
