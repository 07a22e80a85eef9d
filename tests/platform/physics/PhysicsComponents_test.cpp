/*
 * Checks that physics components written as JSON in an object template become live components with
 * the given settings, and that bad fields are refused with a message saying where they stand. The
 * fixture puts a physics world into the engine and registers the component types. The first test
 * takes a template through parsing, checking and instantiation, then steps the simulation; the
 * second hands single components to a helper and searches the messages it returns.
 */
#include "platform/physics/PhysicsComponents.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/data/DataReport.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"
#include "support/EngineFixture.hpp"
#include "support/TemplateCheck.hpp"

namespace kolva::testing {
namespace {

using ::testing::HasSubstr;

class PhysicsComponentsTest : public EngineFixture {
 protected:
  PhysicsComponentsTest() {
    GetEngine().AddSystem(std::make_unique<PhysicsWorld>(), StepPhase::Physics);
    RegisterPhysicsComponents(registry);
  }

  ComponentRegistry registry;
  // Members are built in declaration order, so the registry has to stay above the library that is
  // constructed from it. The physics types are registered later, in the constructor body, before a
  // test adds its first template.
  TemplateLibrary library{registry};
  DataReport report;
};

TEST_F(PhysicsComponentsTest, TemplateFieldsReachTheComponents) {
  ASSERT_TRUE(library.AddFromText("Steed", R"({
    "name": "Kolva", "tag": "Player", "position": [-5, 0],
    "components": [
      {"type": "BoxCollider2D", "size": [1, 2], "offset": [0, 0.5], "density": 0.5, "friction": 0},
      {"type": "Rigidbody2D", "bodyType": "Dynamic", "gravityScale": 2.5, "sleepingAllowed": false,
       "fixedRotation": true, "velocity": [1, 0]}
    ],
    "children": [
      {"name": "Feet", "position": [0, -0.5],
       "components": [{"type": "CircleCollider2D", "radius": 0.25, "isTrigger": true}]}
    ]})",
                                  "Steed.json", report));
  // A failed check stops the test here and prints the collected report, instead of going on to
  // instantiate a faulty template.
  ASSERT_TRUE(library.CheckAll(report)) << report.ToString();
  GameObject* steed = library.Instantiate("Steed", GetScene());
  ASSERT_NE(steed, nullptr);

  auto& body = *steed->GetComponent<Rigidbody2D>();
  EXPECT_EQ(body.GetBodyType(), RigidbodyType2D::Dynamic);
  EXPECT_FLOAT_EQ(body.GetGravityScale(), 2.5f);
  EXPECT_FALSE(body.IsSleepingAllowed());
  EXPECT_TRUE(body.IsFixedRotation());
  EXPECT_EQ(body.GetVelocity(), Vec2(1.0f, 0.0f));
  EXPECT_FLOAT_EQ(body.GetMass(), 1.0f);  // 1×2 at density 0.5; the trigger weighs nothing
  auto& box = *steed->GetComponent<BoxCollider2D>();
  EXPECT_EQ(box.GetSize(), Vec2(1.0f, 2.0f));
  EXPECT_EQ(box.GetOffset(), Vec2(0.0f, 0.5f));
  EXPECT_FLOAT_EQ(box.GetFriction(), 0.0f);
  EXPECT_EQ(box.GetAttachedRigidbody(), &body);
  auto& feet = *steed->FindChild("Feet")->GetComponent<CircleCollider2D>();
  EXPECT_FLOAT_EQ(feet.GetRadius(), 0.25f);
  EXPECT_TRUE(feet.IsTrigger());
  // Feet has no Rigidbody2D of its own, so its collider belongs to the body on the parent.
  EXPECT_EQ(feet.GetAttachedRigidbody(), &body);

  // Nothing lies below the steed, so gravity takes it under its starting y of 0, while the
  // template's velocity of 1 carries it right from x = -5.
  RunSteps(10);
  EXPECT_LT(steed->GetTransform().GetPosition().y, 0.0f);
  EXPECT_GT(steed->GetTransform().GetPosition().x, -5.0f);
}

TEST_F(PhysicsComponentsTest, BadFieldsAreReportedWithFileAndPath) {
  // Each component is the only one in its template, hence index 0 in the paths. The limits differ
  // by field: a mass of 0 is refused, while density is refused at -2 with a message that allows 0.
  const struct {
    const char* component;
    const char* message;
  } cases[] = {
      {R"({"type": "Rigidbody2D", "bodyType": "Floating"})", "Bad.json: /components/0/bodyType: expected"},
      {R"({"type": "Rigidbody2D", "gravityScale": "heavy"})",
       "Bad.json: /components/0/gravityScale: expected a number"},
      {R"({"type": "Rigidbody2D", "mass": 0})", "Bad.json: /components/0/mass: expected a number above 0"},
      {R"({"type": "BoxCollider2D", "size": [0, 1]})",
       "Bad.json: /components/0/size: expected a width and a height above 0"},
      {R"({"type": "BoxCollider2D", "isTrigger": 1})", "Bad.json: /components/0/isTrigger: expected a boolean"},
      {R"({"type": "CircleCollider2D", "radius": -1})", "Bad.json: /components/0/radius: expected a number above 0"},
      {R"({"type": "CircleCollider2D", "density": -2})",
       "Bad.json: /components/0/density: expected a number of 0 or more"},
      {R"({"type": "CircleCollider2D", "radious": 1})", "radious"},
  };
  for (const auto& c : cases) {
    // Starts true, so the check below passes only if the helper clears it.
    bool ok = true;
    const std::string messages = CheckOneComponent(RegisterPhysicsComponents, c.component, ok);
    EXPECT_FALSE(ok) << c.component;
    EXPECT_THAT(messages, HasSubstr(c.message)) << c.component;
  }
}

}  // namespace
}  // namespace kolva::testing
