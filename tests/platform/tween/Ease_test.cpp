#include "platform/tween/Ease.hpp"

#include <gtest/gtest.h>

#include "platform/tween/AnimationCurve.hpp"

namespace kolva {
namespace {

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

TEST(EaseTest, EvaluatesTheStandardCurves) {
  const EaseCase cases[] = {
      {Ease::Linear, 0.25f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::Default, 0.5f, 0.75f},      // the default is quadratic ease-out
      {Ease::OutQuint, 0.5f, 0.96875f},  // 1 - 0.5^5
      {Ease::InExpo, 0.5f, 0.03125f},    // 2^-5
      {Ease::OutExpo, 0.5f, 0.96875f},   // halfway, the picture is ~97 % towards night
      {Ease::InExpo, 0.9f, 0.5f},       {Ease::OutExpo, 0.1f, 0.5f},
      {Ease::Linear, -1.0f, 0.0f},   // clamped below
      {Ease::OutQuint, 2.0f, 1.0f},  // clamped above
  };
  for (const EaseCase& c : cases) {
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f) << "ease " << static_cast<int>(c.ease) << " t " << c.t;
  }
}

TEST(EaseTest, EveryEaseIsExactlyZeroAtTheStartAndOneAtTheEnd) {
  for (const Ease ease : {Ease::Default, Ease::Linear, Ease::OutQuad, Ease::OutQuint, Ease::InExpo, Ease::OutExpo}) {
    EXPECT_EQ(EvaluateEase(ease, 0.0f), 0.0f) << static_cast<int>(ease);
    EXPECT_EQ(EvaluateEase(ease, 1.0f), 1.0f) << static_cast<int>(ease);
  }
  // Just inside the ends the exponential formulas are not pinned.
  EXPECT_GT(EvaluateEase(Ease::InExpo, 1e-4f), 0.0f);
  EXPECT_LT(EvaluateEase(Ease::OutExpo, 1.0f - 1e-4f), 1.0f);
}

}  // namespace
}  // namespace kolva
