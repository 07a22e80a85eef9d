/*
 * Checks curve evaluation between keys, beyond both ends, without keys and where two keys share a
 * time.
 */
#include "platform/tween/AnimationCurve.hpp"

#include <gtest/gtest.h>

namespace kolva {
namespace {

TEST(AnimationCurveTest, InterpolatesBetweenKeysAndHoldsOutside) {
  // Keys given out of order are sorted.
  const AnimationCurve curve({{1.0f, 1.0f}, {0.0f, 0.0f}, {0.5f, 0.25f}});
  // At 0.75, halfway between the keys 0.25 and 1, the result is 0.625; outside the keys the
  // nearest end value holds.
  const struct {
    float t;
    float expected;
  } cases[] = {{-1.0f, 0.0f},   {0.0f, 0.0f}, {0.25f, 0.125f}, {0.5f, 0.25f},
               {0.75f, 0.625f}, {1.0f, 1.0f}, {3.0f, 1.0f}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(curve.Evaluate(c.t), c.expected) << c.t;
  }
}

TEST(AnimationCurveTest, EmptyCurveIsTheIdentityAndLinearIsTheDiagonal) {
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0.3f);
  EXPECT_FLOAT_EQ(AnimationCurve::Linear().Evaluate(0.3f), 0.3f);
  EXPECT_FLOAT_EQ(AnimationCurve::Linear().Evaluate(1.5f), 1.0f);
}

TEST(AnimationCurveTest, AStepAtOneTimeJumpsToTheLaterKey) {
  AnimationCurve curve;
  curve.AddKey(0.0f, 0.0f);
  curve.AddKey(0.5f, 0.2f);
  curve.AddKey(0.5f, 0.8f);
  curve.AddKey(1.0f, 1.0f);
  // Before the jump the curve heads for the earlier key, so halfway gives 0.1; after it 0.8 is the
  // base.
  EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.1f);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.8f);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.75f), 0.9f);
}

}  // namespace
}  // namespace kolva
