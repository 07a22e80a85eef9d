/*
 * Checks that a child's world position, rotation and scale follow from its parent's, and that
 * setting a world position reads back unchanged.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.hpp"

namespace kolva::testing {
namespace {

class TransformTest : public EngineFixture {};

TEST_F(TransformTest, WorldValuesComposeThroughTheChain) {
  GameObject& p = GetScene().CreateObject("p");
  p.GetTransform().SetLocalPosition({2, 3});
  p.GetTransform().SetLocalScale({2, 2});
  p.GetTransform().SetLocalRotation(90);
  GameObject& c = GetScene().CreateObject("c", &p);
  c.GetTransform().SetLocalPosition({1, 0});
  // The local (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2) and moved by (2, 3),
  // which gives (2, 5).
  const Vec2 w = c.GetTransform().GetPosition();
  EXPECT_NEAR(w.x, 2.0f, 1e-5f);
  EXPECT_NEAR(w.y, 5.0f, 1e-5f);
  EXPECT_FLOAT_EQ(c.GetTransform().GetRotation(), 90.0f);
  EXPECT_FLOAT_EQ(c.GetTransform().GetLossyScale().x, 2.0f);
  c.GetTransform().SetPosition({0, 0});
  const Vec2 back = c.GetTransform().GetPosition();
  EXPECT_NEAR(back.x, 0.0f, 1e-5f);
  EXPECT_NEAR(back.y, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace kolva::testing
