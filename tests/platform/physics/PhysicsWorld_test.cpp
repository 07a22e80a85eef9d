#include "platform/physics/PhysicsWorld.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/physics/PhysicsMath.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/scene/Handle.hpp"
#include "support/EngineFixture.hpp"

namespace kolva::testing {
namespace {

using ::testing::ElementsAre;

/// Writes "<name> trigger|collision <other>/<tag> @<step>" for every contact it hears.
class ContactLog final : public Component {
 public:
  KOLVA_COMPONENT(ContactLog, Component)
  ContactLog(std::vector<std::string>& log, std::string name, bool withStep = false)
      : m_Log(log), m_Name(std::move(name)), m_WithStep(withStep) {}

  // Optional hook that lets a test change the scene from inside a contact callback; an empty one
  // is skipped.
  std::function<void(GameObject& other, bool trigger)> onContact;

  void OnTriggerEnter(GameObject& other) override { Record(other, true); }
  void OnCollisionEnter(GameObject& other) override { Record(other, false); }

 private:
  void Record(GameObject& other, bool trigger) {
    // Tags may contain slashes themselves, so a line can read "steed trigger
    // Fence/Danger/Obstacle", where only the first slash separates name from tag.
    std::string line = m_Name + (trigger ? " trigger " : " collision ") + other.GetName() + "/" + other.GetTag();
    if (m_WithStep) {
      line += " @" + std::to_string(GetEngine().GetStepCount());
    }
    m_Log.push_back(line);
    // Called last, after the line is stored, because the hook may deactivate or destroy the very
    // objects in contact.
    if (onContact) {
      onContact(other, trigger);
    }
  }

  // Held by reference so that several components can write to one vector, which then shows the
  // order of callbacks across objects. The vector must exist whenever a callback can run.
  std::vector<std::string>& m_Log;
  std::string m_Name;
  bool m_WithStep;
};

class PhysicsTest : public EngineFixture {
 protected:
  // The engine takes ownership of the world; the fixture keeps a plain pointer for queries.
  PhysicsTest() { world = &GetEngine().AddSystem(std::make_unique<PhysicsWorld>(), StepPhase::Physics); }

  /// An object with a box collider, and a rigid body unless `type` is null.
  GameObject& Box(const std::string& name, Vec2 position, Vec2 size, const std::string& tag,
                  const RigidbodyType2D* type = nullptr, bool trigger = false) {
    GameObject& o = GetScene().CreateObject(name);
    o.SetTag(tag);
    o.GetTransform().SetPosition(position);
    if (type != nullptr) {
      // Added before the collider, so the collider finds its body at once. Without a type, the
      // collider stands alone as a static one.
      o.AddComponent<Rigidbody2D>().SetBodyType(*type);
    }
    auto& box = o.AddComponent<BoxCollider2D>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return o;
  }

  // The centre at -3.5 and height of 1 put the top at -3; the width of 40 covers x from -20 to 20.
  GameObject& Ground() { return Box("Ground", {0.0f, -3.5f}, {40.0f, 1.0f}, "Ground"); }

  /// The steed: a dynamic 1×1 box that never sleeps.
  GameObject& Steed(Vec2 position, bool sleepingAllowed = false) {
    GameObject& o = Box("Kolva", position, {1.0f, 1.0f}, "Player", &DYNAMIC);
    o.GetComponent<Rigidbody2D>()->SetSleepingAllowed(sleepingAllowed);
    // With rotation locked the box stays upright, so its resting height remains half a unit above
    // the ground.
    o.GetComponent<Rigidbody2D>()->SetFixedRotation(true);
    return o;
  }

  // Named constants because Box takes the type by pointer, with null meaning no rigid body, and a
  // bare enumerator has no address.
  static constexpr RigidbodyType2D DYNAMIC = RigidbodyType2D::Dynamic;
  static constexpr RigidbodyType2D KINEMATIC = RigidbodyType2D::Kinematic;

  PhysicsWorld* world = nullptr;
  std::vector<std::string> log;
};

TEST_F(PhysicsTest, FallingBodyMeetsNearGroundTriggerBeforeLandingOnGround) {
  std::vector<std::string> groundLog;
  GameObject& ground = Ground();
  ground.AddComponent<ContactLog>(groundLog, "ground");
  // A sensor zone reaching half a unit above the ground's top (y = -3).
  Box("NearGround", {0.0f, -2.75f}, {40.0f, 0.5f}, "Ground", nullptr, true);
  GameObject& steed = Steed({-5.0f, 1.0f});
  steed.AddComponent<ContactLog>(log, "steed", true);

  // Waits for two lines, then runs 30 more steps so that a repeated or extra contact would show up
  // in the size check.
  ASSERT_TRUE(RunUntil([&] { return log.size() >= 2; }, 600));
  RunSteps(30);

  // The zone first, in an earlier step; then the landing, heard by both sides.
  ASSERT_EQ(log.size(), 2U);
  // Only the start is matched because the step number depends on the fall; the numbers are cut out
  // after the '@' and compared with each other below.
  EXPECT_THAT(log[0], ::testing::StartsWith("steed trigger NearGround/Ground @"));
  EXPECT_THAT(log[1], ::testing::StartsWith("steed collision Ground/Ground @"));
  EXPECT_THAT(groundLog, ElementsAre("ground collision Kolva/Player"));
  const int triggerStep = std::stoi(log[0].substr(log[0].find('@') + 1));
  const int landingStep = std::stoi(log[1].substr(log[1].find('@') + 1));
  EXPECT_LT(triggerStep, landingStep);
  // Resting on the ground, written back to the Transform.
  EXPECT_NEAR(steed.GetTransform().GetPosition().y, -2.5f, 0.02f);
  EXPECT_FLOAT_EQ(steed.GetTransform().GetPosition().x, -5.0f);
}

struct MovedTriggerCase {
  const char* name;
  bool kinematicBody;  // else a lone collider (static body) moved by the game
  bool steedMaySleep;
};

class MovedTriggerTest : public PhysicsTest, public ::testing::WithParamInterface<MovedTriggerCase> {};

TEST_P(MovedTriggerTest, TriggerMovedByTheGamePassesThroughRestingSteedAndFiresOnce) {
  const MovedTriggerCase& param = GetParam();
  Ground();
  GameObject& steed = Steed({-5.0f, -2.5f}, param.steedMaySleep);
  steed.AddComponent<ContactLog>(log, "steed");
  // The landing is logged during this time and then cleared, so the later check sees only what the
  // fence causes.
  RunSeconds(3.0f);  // long enough for a body that may sleep to fall asleep
  ASSERT_THAT(log, ElementsAre("steed collision Ground/Ground"));
  ASSERT_EQ(steed.GetComponent<Rigidbody2D>()->IsAwake(), !param.steedMaySleep);
  log.clear();

  GameObject& fence = param.kinematicBody
                          ? Box("Fence", {6.0f, -2.5f}, {0.6f, 1.0f}, "Danger/Obstacle", &KINEMATIC, true)
                          : Box("Fence", {6.0f, -2.5f}, {0.6f, 1.0f}, "Danger/Obstacle", nullptr, true);
  fence.AddComponent<ContactLog>(log, "fence");
  // At 0.15 a step, 120 steps carry the fence 18 units, from 6 to -12. The half widths add up to
  // 0.8, so it overlaps the steed from about x = -4.2 to -5.8, some ten steps, yet each side may
  // log just one entry.
  for (int i = 0; i < 120; ++i) {
    fence.GetTransform().Translate({-0.15f, 0.0f});  // the world scrolls it
    RunSteps(1);
  }
  EXPECT_LT(fence.GetTransform().GetPosition().x, -10.0f);
  // Unordered because the test does not fix which of the two objects hears the contact first.
  EXPECT_THAT(log,
              ::testing::UnorderedElementsAre("steed trigger Fence/Danger/Obstacle", "fence trigger Kolva/Player"));
  // A trigger never pushes.
  EXPECT_NEAR(steed.GetTransform().GetPosition().x, -5.0f, 1e-4f);
  EXPECT_NEAR(steed.GetTransform().GetPosition().y, -2.5f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Movers, MovedTriggerTest,
                         ::testing::Values(MovedTriggerCase{"KinematicAwakeSteed", true, false},
                                           MovedTriggerCase{"KinematicSleepySteed", true, true},
                                           MovedTriggerCase{"LoneColliderAwakeSteed", false, false},
                                           MovedTriggerCase{"LoneColliderSleepySteed", false, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_P(MovedTriggerTest, TriggerSwitchedOnOverARestingSteedFiresOnce) {
  const MovedTriggerCase& param = GetParam();
  Ground();
  GameObject& steed = Steed({-5.0f, -2.5f}, param.steedMaySleep);
  steed.AddComponent<ContactLog>(log, "steed");
  // A pooled pickup waiting off, then switched on right over the steed.
  GameObject& apple = param.kinematicBody
                          ? Box("Apple", {-5.0f, -2.5f}, {0.5f, 0.5f}, "Pickups/Points", &KINEMATIC, true)
                          : Box("Apple", {-5.0f, -2.5f}, {0.5f, 0.5f}, "Pickups/Points", nullptr, true);
  // Switched off before any step runs, so the overlap that exists from the start cannot be
  // reported early.
  apple.SetActive(false);
  RunSeconds(3.0f);
  ASSERT_EQ(steed.GetComponent<Rigidbody2D>()->IsAwake(), !param.steedMaySleep);
  log.clear();
  // The apple appears in place without moving. The contact must be found even when the steed is
  // asleep and nothing else would stir it.
  apple.SetActive(true);
  RunSteps(10);
  EXPECT_THAT(log, ElementsAre("steed trigger Apple/Pickups/Points"));
}

struct JumpCase {
  const char* name;
  float height;
  float gravityScale;
  Vec2 size;  // of a density-1 box: the mass is its area
};

class JumpTest : public PhysicsTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(JumpTest, ImpulseForHeightLiftsBodyToThatHeight) {
  const JumpCase& param = GetParam();
  GameObject& body = Box("Body", {0.0f, 0.0f}, param.size, "Player", &DYNAMIC);
  auto& rigidbody = *body.GetComponent<Rigidbody2D>();
  rigidbody.SetGravityScale(param.gravityScale);
  ASSERT_NEAR(rigidbody.GetMass(), param.size.x * param.size.y, 1e-5f);

  // The step length is part of the calculation because the body rises in fixed steps, not along a
  // continuous curve.
  const float speed =
      PhysicsMath::JumpVelocity(world->GetGravity().y, rigidbody.GetGravityScale(), param.height, Engine::FIXED_STEP);
  // Clears any earlier motion, so the velocity checked below comes from the impulse alone.
  rigidbody.SetVelocity({0.0f, 0.0f});
  // An impulse changes velocity by impulse / mass, so multiplying by the mass cancels it: the
  // 2×1.5 box has mass 3 and needs three times the impulse of a 1×1 box to get the same speed.
  rigidbody.AddImpulse({0.0f, speed * rigidbody.GetMass()});
  // Instantaneous: the velocity changes by impulse / mass at once.
  EXPECT_NEAR(rigidbody.GetVelocity().y, speed, 1e-4f);

  float top = 0.0f;
  // Steps past the peak until the body falls faster than 1 unit per second, keeping the highest
  // position seen; 600 steps bound the loop if it never does.
  for (int i = 0; i < 600 && rigidbody.GetVelocity().y > -1.0f; ++i) {
    RunSteps(1);
    top = std::max(top, body.GetTransform().GetPosition().y);
  }
  EXPECT_NEAR(top, param.height, 0.01f * param.height);
}

INSTANTIATE_TEST_SUITE_P(Heights, JumpTest,
                         ::testing::Values(JumpCase{"TwoUnits", 2.0f, 1.0f, {1.0f, 1.0f}},
                                           JumpCase{"DoubleGravity", 2.5f, 2.0f, {1.0f, 1.0f}},
                                           JumpCase{"LowUnderTripleGravity", 0.5f, 3.0f, {1.0f, 1.0f}},
                                           JumpCase{"HeavierBody", 2.5f, 2.0f, {2.0f, 1.5f}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PhysicsTest, ImpulseChangesVelocityByImpulseOverMass) {
  GameObject& light = Box("Light", {0.0f, 0.0f}, {1.0f, 1.0f}, "", &DYNAMIC);
  GameObject& heavy = Box("Heavy", {5.0f, 0.0f}, {2.0f, 2.0f}, "", &DYNAMIC);
  auto& a = *light.GetComponent<Rigidbody2D>();
  auto& b = *heavy.GetComponent<Rigidbody2D>();
  EXPECT_FLOAT_EQ(a.GetMass(), 1.0f);
  EXPECT_FLOAT_EQ(b.GetMass(), 4.0f);
  // The same impulse goes to both bodies: divided by mass 1 it gives (2, 8), and divided by mass 4
  // it gives (0.5, 2).
  a.AddImpulse({2.0f, 8.0f});
  b.AddImpulse({2.0f, 8.0f});
  EXPECT_NEAR(a.GetVelocity().x, 2.0f, 1e-5f);
  EXPECT_NEAR(a.GetVelocity().y, 8.0f, 1e-5f);
  EXPECT_NEAR(b.GetVelocity().x, 0.5f, 1e-5f);
  EXPECT_NEAR(b.GetVelocity().y, 2.0f, 1e-5f);
  // A trigger on the body adds no mass; kinematic bodies ignore impulses.
  GameObject& sensor = GetScene().CreateObject("Sensor", &light);
  sensor.AddComponent<BoxCollider2D>().SetTrigger(true);
  EXPECT_FLOAT_EQ(a.GetMass(), 1.0f);
  b.SetBodyType(KINEMATIC);
  // Zeroed first because the body still carries the velocity from the earlier impulse, which would
  // hide whether the next one was ignored.
  b.SetVelocity({0.0f, 0.0f});
  b.AddImpulse({0.0f, 5.0f});
  EXPECT_EQ(b.GetVelocity().y, 0.0f);
}

// The template sets the steed's mass; colliders added, removed or a rotation
// lock must not put the colliders' mass back, or every jump changes height.
TEST_F(PhysicsTest, FixedMassHoldsWhateverTheCollidersDo) {
  GameObject& steed = Box("Kolva", {0.0f, 0.0f}, {2.0f, 1.5f}, "Player", &DYNAMIC);
  auto& rigidbody = *steed.GetComponent<Rigidbody2D>();
  ASSERT_FLOAT_EQ(rigidbody.GetMass(), 3.0f);
  rigidbody.SetMass(1.0f);
  EXPECT_FLOAT_EQ(rigidbody.GetMass(), 1.0f);
  GameObject& tail = GetScene().CreateObject("Tail", &steed);
  auto& tailBox = tail.AddComponent<BoxCollider2D>();
  EXPECT_FLOAT_EQ(rigidbody.GetMass(), 1.0f) << "a collider added";
  tailBox.SetSize({3.0f, 1.0f});
  EXPECT_FLOAT_EQ(rigidbody.GetMass(), 1.0f) << "a collider rebuilt";
  tail.SetActive(false);
  EXPECT_FLOAT_EQ(rigidbody.GetMass(), 1.0f) << "a collider removed";
  rigidbody.SetFixedRotation(true);
  EXPECT_FLOAT_EQ(rigidbody.GetMass(), 1.0f) << "rotation locked";
  rigidbody.SetBodyType(KINEMATIC);
  rigidbody.SetBodyType(DYNAMIC);
  EXPECT_FLOAT_EQ(rigidbody.GetMass(), 1.0f) << "body type changed";
  // Shows that the fixed mass is used in motion and not just returned: an impulse of 4 gives speed
  // 4 at mass 1, but would give about 1.33 at the collider's mass of 3.
  rigidbody.AddImpulse({0.0f, 4.0f});
  EXPECT_NEAR(rigidbody.GetVelocity().y, 4.0f, 1e-5f);
  // A mass of 0 ends the override. The tail is inactive by now, so only the steed's own 2×1.5 box
  // counts.
  rigidbody.SetMass(0.0f);
  EXPECT_FLOAT_EQ(rigidbody.GetMass(), 3.0f) << "back to the colliders' mass";

  // Set before the body exists (an inactive object), kept for it.
  GameObject& later = GetScene().CreateObject("Later");
  later.SetActive(false);
  later.AddComponent<Rigidbody2D>().SetMass(2.5f);
  later.AddComponent<BoxCollider2D>();
  later.SetActive(true);
  // The default box alone would give a mass of 1, so 2.5 can only come from the value set earlier.
  EXPECT_FLOAT_EQ(later.GetComponent<Rigidbody2D>()->GetMass(), 2.5f);
}

TEST_F(PhysicsTest, ContactsReachEveryActiveComponentOfBothObjectsWithTheOthersTag) {
  Ground();
  GameObject& steed = Steed({-5.0f, -2.5f});
  steed.AddComponent<ContactLog>(log, "steed.a");
  // Disabled, so its name must not appear in any expected line.
  steed.AddComponent<ContactLog>(log, "steed.off").SetEnabled(false);
  steed.AddComponent<ContactLog>(log, "steed.b");
  // A sensor on a child reports to its own object and to the body's owner.
  GameObject& feet = GetScene().CreateObject("Feet", &steed);
  feet.GetTransform().SetLocalPosition({0.0f, 0.0f});
  feet.AddComponent<CircleCollider2D>().SetTrigger(true);
  feet.AddComponent<ContactLog>(log, "feet");
  // Lets the contacts with the ground happen first, then drops them from the log.
  RunSteps(2);
  log.clear();

  GameObject& apple = GetScene().CreateObject("Apple");
  apple.SetTag("Pickups/Points");
  apple.GetTransform().SetPosition({-5.0f, -2.5f});
  apple.AddComponent<Rigidbody2D>().SetBodyType(KINEMATIC);
  apple.AddComponent<CircleCollider2D>().SetTrigger(true);
  apple.AddComponent<ContactLog>(log, "apple");
  RunSteps(2);

  // Two pairs overlap. Apple and steed box give three lines: steed.a, steed.b and the apple. Apple
  // and feet give four: the feet, steed.a and steed.b again as the body's owner, and the apple,
  // which this time hears Feet.
  EXPECT_THAT(
      log, ::testing::UnorderedElementsAre("steed.a trigger Apple/Pickups/Points",
                                           "steed.b trigger Apple/Pickups/Points", "apple trigger Kolva/Player",
                                           "feet trigger Apple/Pickups/Points", "steed.a trigger Apple/Pickups/Points",
                                           "steed.b trigger Apple/Pickups/Points", "apple trigger Feet/Untagged"));
}

TEST_F(PhysicsTest, ChildSensorThatDoesNotReportToTheBodyIsHeardByItsOwnObjectOnly) {
  GameObject& steed = Steed({-5.0f, 1.0f});
  steed.AddComponent<ContactLog>(log, "steed");
  GameObject& feet = GetScene().CreateObject("Feet", &steed);
  // The sensor's lower edge is 0.75 below the steed's centre, against 0.5 for the box. It
  // therefore meets the ground first, which is why the expected lines can be given in order.
  feet.GetTransform().SetLocalPosition({0.0f, -0.6f});
  auto& sensor = feet.AddComponent<BoxCollider2D>();
  sensor.SetSize({0.8f, 0.3f});
  sensor.SetTrigger(true);
  sensor.SetReportsToBody(false);
  feet.AddComponent<ContactLog>(log, "feet");
  GameObject& ground = Ground();
  ground.AddComponent<ContactLog>(log, "ground");

  ASSERT_TRUE(RunUntil([&] { return log.size() >= 4; }, 600));
  RunSteps(10);
  // The sensor's touch reaches the feet and the ground, not the steed; the
  // steed's own box still lands.
  EXPECT_THAT(log, ElementsAre("feet trigger Ground/Ground", "ground trigger Feet/Untagged",
                               "steed collision Ground/Ground", "ground collision Kolva/Player"));
}

TEST_F(PhysicsTest, ObjectTakenOutOfPlayByAnEarlierCallbackHearsNothingMore) {
  Ground();
  GameObject& steed = Steed({-5.0f, -2.5f});
  GameObject& feet = GetScene().CreateObject("Feet", &steed);
  feet.AddComponent<BoxCollider2D>().SetTrigger(true);
  int points = 0;
  steed.AddComponent<ContactLog>(log, "steed").onContact = [&](GameObject& other, bool trigger) {
    if (trigger && other.CompareTag("Pickups/Points")) {
      ++points;
      // The second touch from the same step is still to be delivered at this point. It must be
      // dropped because the apple has left play, or the points would reach 2.
      other.SetActive(false);  // the pickup leaves play at once
    }
  };
  RunSteps(2);
  GameObject& apple = Box("Apple", {-5.0f, -2.5f}, {0.5f, 0.5f}, "Pickups/Points", &KINEMATIC, true);
  apple.AddComponent<ContactLog>(log, "apple");
  RunSteps(3);
  // Body and feet both touched it in the same step: counted once.
  EXPECT_EQ(points, 1);
  EXPECT_FALSE(apple.GetComponent<Rigidbody2D>()->IsSimulated());
}

TEST_F(PhysicsTest, NothingMovesOrFiresWhileTheTimeScaleIsZero) {
  Ground();
  GameObject& steed = Steed({-5.0f, 2.0f});
  steed.AddComponent<ContactLog>(log, "steed");
  RunSteps(5);
  // Taken after five steps, while the steed is still in mid-fall, so any step simulated during the
  // pause would change both the count and the position.
  const std::uint64_t simulated = world->GetSimulatedStepCount();
  const Vec2 before = steed.GetTransform().GetPosition();
  GetClock().SetTimeScale(0.0f);
  // At 60 steps a second this is five seconds, ample time to land if the pause did not hold.
  RunSteps(300);
  EXPECT_EQ(world->GetSimulatedStepCount(), simulated);
  EXPECT_EQ(steed.GetTransform().GetPosition(), before);
  EXPECT_TRUE(log.empty());
  GetClock().SetTimeScale(1.0f);
  ASSERT_TRUE(RunUntil([&] { return !log.empty(); }, 300));
  EXPECT_EQ(log[0], "steed collision Ground/Ground");
}

TEST_F(PhysicsTest, WorldChangesInsideContactCallbacksAreSafe) {
  Ground();
  GameObject& steed = Steed({-5.0f, 0.0f});
  // Its top at -1.25 lies between the steed's lower edge at -0.5 and the ground at -3, so the coin
  // is always met before the landing.
  GameObject& coin = Box("Coin", {-5.0f, -1.5f}, {0.5f, 0.5f}, "Pickups/Points", &KINEMATIC, true);
  GameObject* spawned = nullptr;
  steed.AddComponent<ContactLog>(log, "steed").onContact = [&](GameObject& other, bool trigger) {
    if (trigger) {
      GetScene().Destroy(other);
      // Made, moved and disabled from inside the callback.
      spawned = &Box("Spawned", {3.0f, 3.0f}, {1.0f, 1.0f}, "", &DYNAMIC);
      spawned->GetTransform().SetPosition({4.0f, 3.0f});
      // Leaves before the landing branch below, which would otherwise move and destroy the steed
      // on the first contact.
      return;
    }
    steed.GetTransform().SetPosition({-5.0f, 5.0f});
    steed.GetComponent<Rigidbody2D>()->SetVelocity({0.0f, 0.0f});
    GetScene().Destroy(steed);
  };
  coin.AddComponent<ContactLog>(log, "coin");
  // Counts three bodies: ground, steed and coin. The final count takes off the last two and adds
  // the spawned box.
  const std::size_t bodies = world->GetBodyCount();
  // A handle tests false once its object is gone, whereas the plain reference must not be used
  // after the destruction.
  const Handle<GameObject> steedHandle(steed);
  ASSERT_TRUE(RunUntil([&] { return !steedHandle; }, 600));
  RunSteps(2);
  EXPECT_THAT(log, ElementsAre("steed trigger Coin/Pickups/Points", "steed collision Ground/Ground"));
  ASSERT_NE(spawned, nullptr);
  EXPECT_NEAR(spawned->GetTransform().GetPosition().x, 4.0f, 1e-4f);
  EXPECT_LT(spawned->GetTransform().GetPosition().y, 3.0f);  // it fell
  EXPECT_EQ(world->GetBodyCount(), bodies - 2 + 1);
}

TEST_F(PhysicsTest, DeactivationRemovesTheBodyAndActivationRestoresItWhereTheGamePutIt) {
  Ground();
  Box("Zone", {0.0f, 0.0f}, {2.0f, 2.0f}, "Zone", nullptr, true);
  GameObject& holder = GetScene().CreateObject("Holder");
  GameObject& steed = Steed({-5.0f, 0.0f});
  steed.SetParent(&holder, true);
  steed.AddComponent<ContactLog>(log, "steed");
  auto& rigidbody = *steed.GetComponent<Rigidbody2D>();
  RunSteps(2);

  // The steed is switched off through its parent, so this also covers a body whose own object was
  // never deactivated directly.
  holder.SetActive(false);
  EXPECT_FALSE(rigidbody.IsSimulated());
  const Vec2 frozen = steed.GetTransform().GetPosition();
  steed.GetTransform().SetPosition({0.0f, 0.0f});  // inside the zone while off
  // The steed now lies inside the zone, so a body still taking part in the simulation would log a
  // trigger or fall.
  RunSteps(30);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(steed.GetTransform().GetPosition(), Vec2(0.0f, 0.0f));
  EXPECT_NE(frozen, Vec2(0.0f, 0.0f));

  holder.SetActive(true);
  EXPECT_TRUE(rigidbody.IsSimulated());
  // A single step must both report the overlap and start the fall from the new place.
  RunSteps(1);
  EXPECT_THAT(log, ElementsAre("steed trigger Zone/Zone"));
  EXPECT_LT(steed.GetTransform().GetPosition().y, 0.0f);  // falling from where it was put
  EXPECT_NEAR(steed.GetTransform().GetPosition().x, 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, BodiesMovedByTheGameOrByAVelocityStayWithTheirTransforms) {
  Ground();
  // A body left to fall asleep on the ground, then put up in the air by the game.
  GameObject& sleeper = Steed({-5.0f, -2.5f}, true);
  sleeper.AddComponent<ContactLog>(log, "sleeper");
  auto& sleeperBody = *sleeper.GetComponent<Rigidbody2D>();
  RunSeconds(3.0f);
  ASSERT_FALSE(sleeperBody.IsAwake());
  log.clear();
  // Nothing but the Transform changes here; the sleeping body must notice this, wake and fall, or
  // it would hang in the air.
  sleeper.GetTransform().SetPosition({-5.0f, 1.0f});
  RunSteps(1);
  EXPECT_TRUE(sleeperBody.IsAwake());
  EXPECT_LT(sleeper.GetTransform().GetPosition().y, 1.0f);
  ASSERT_TRUE(RunUntil([&] { return !log.empty(); }, 300));
  EXPECT_EQ(log[0], "sleeper collision Ground/Ground");

  // A kinematic body given a velocity carries its Transform along.
  GameObject& raven = Box("Raven", {0.0f, 2.0f}, {1.0f, 1.0f}, "Danger/Enemy", &KINEMATIC, true);
  raven.GetComponent<Rigidbody2D>()->SetVelocity({-3.0f, 0.0f});
  // Sixty steps make one second, so a velocity of -3 moves the raven 3 units. Its height stays the
  // same because gravity does not act on a kinematic body.
  RunSteps(60);
  EXPECT_NEAR(raven.GetTransform().GetPosition().x, -3.0f, 0.01f);
  EXPECT_FLOAT_EQ(raven.GetTransform().GetPosition().y, 2.0f);
}

TEST_F(PhysicsTest, ColliderMadeBeforeItsRigidbodyJoinsTheBody) {
  GameObject& o = GetScene().CreateObject("o");
  auto& box = o.AddComponent<BoxCollider2D>();
  EXPECT_EQ(box.GetAttachedRigidbody(), nullptr);  // a static body of its own for now
  EXPECT_EQ(world->GetBodyCount(), 1U);
  auto& rigidbody = o.AddComponent<Rigidbody2D>();
  EXPECT_EQ(box.GetAttachedRigidbody(), &rigidbody);
  // Still one: the collider's own static body gives way to the new rigid body instead of remaining
  // beside it.
  EXPECT_EQ(world->GetBodyCount(), 1U);
  EXPECT_FLOAT_EQ(rigidbody.GetMass(), 1.0f);
  GetScene().Destroy(o);
  RunSteps(1);
  EXPECT_EQ(world->GetBodyCount(), 0U);
}

TEST_F(PhysicsTest, ReparentedColliderMovesToTheBodyOfItsNewParent) {
  GameObject& steed = Steed({0.0f, 10.0f});
  auto& rigidbody = *steed.GetComponent<Rigidbody2D>();
  GameObject& stand = GetScene().CreateObject("Stand");
  stand.GetTransform().SetPosition({5.0f, 0.0f});
  GameObject& block = GetScene().CreateObject("Block", &steed);
  block.GetTransform().SetLocalPosition({0.0f, -1.0f});
  auto& box = block.AddComponent<BoxCollider2D>();
  RunSteps(1);
  ASSERT_EQ(box.GetAttachedRigidbody(), &rigidbody);
  // The steed's own box and the block weigh 1 each.
  ASSERT_FLOAT_EQ(rigidbody.GetMass(), 2.0f);

  // Out from under the body: a static collider of its own where it now is.
  block.SetParent(&stand, false);
  // The attachment is checked after a step, not straight after the change of parent.
  RunSteps(1);
  EXPECT_EQ(box.GetAttachedRigidbody(), nullptr);
  EXPECT_FLOAT_EQ(rigidbody.GetMass(), 1.0f);
  EXPECT_TRUE(box.IsInWorld());
  GameObject& ball = Box("Ball", {5.0f, 1.0f}, {0.5f, 0.5f}, "", &DYNAMIC);
  ball.AddComponent<ContactLog>(log, "ball");
  ASSERT_TRUE(RunUntil([&] { return !log.empty(); }, 120));
  EXPECT_EQ(log[0], "ball collision Block/Untagged");

  // And back in: part of the body again.
  block.SetParent(&steed, false);
  RunSteps(1);
  EXPECT_EQ(box.GetAttachedRigidbody(), &rigidbody);
  EXPECT_FLOAT_EQ(rigidbody.GetMass(), 2.0f);
}

// A collider belongs to the first rigid body above it, whatever switched
// that body on: one added switched off (as a template can) takes it too.
TEST_F(PhysicsTest, AColliderBelowARigidbodyAddedSwitchedOffJoinsItsBody) {
  GameObject& parent = GetScene().CreateObject("Parent");
  GameObject& child = GetScene().CreateObject("Child", &parent);
  auto& box = child.AddComponent<BoxCollider2D>();
  RunSteps(1);
  ASSERT_EQ(box.GetAttachedRigidbody(), nullptr);
  Rigidbody2D* rigidbody = nullptr;
  {
    Scene::ConstructionScope scope(GetScene());
    rigidbody = &parent.AddComponent<Rigidbody2D>();
    rigidbody->SetEnabled(false);
  }
  RunSteps(1);
  EXPECT_EQ(box.GetAttachedRigidbody(), rigidbody);
  EXPECT_FALSE(rigidbody->IsSimulated());
  EXPECT_EQ(world->GetBodyCount(), 1U);
}

// The world walks only the enabled bodies, in the order they were made:
// bodies switched off and on in any order, some made while others are off,
// each fall from where the game put them, and the ones off stay put.
TEST_F(PhysicsTest, BodiesSwitchedOffAndOnInAnyOrderFallFromWhereTheGamePutThem) {
  std::vector<GameObject*> bodies;
  const auto add = [&] {
    const float x = 3.0f * static_cast<float>(bodies.size());
    bodies.push_back(&Box("Body", {x, 0.0f}, {1.0f, 1.0f}, "", &DYNAMIC));
  };
  for (int i = 0; i < 6; ++i) {
    add();
  }
  RunSteps(1);
  for (const std::size_t i : {4U, 1U, 5U, 2U}) {
    bodies[i]->SetActive(false);
  }
  add();  // made while others are off
  RunSteps(1);
  bodies[5]->SetActive(true);
  bodies[1]->SetActive(true);
  add();
  bodies[6]->SetActive(false);
  const std::vector<bool> on{true, true, false, true, false, true, false, true};
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    bodies[i]->GetTransform().SetPosition({3.0f * static_cast<float>(i), 10.0f});
  }
  RunSteps(10);
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    const float y = bodies[i]->GetTransform().GetPosition().y;
    EXPECT_EQ(bodies[i]->GetComponent<Rigidbody2D>()->IsSimulated(), on[i]) << i;
    if (on[i]) {
      EXPECT_LT(y, 10.0f) << i;
      EXPECT_GT(y, 9.0f) << i;
    } else {
      EXPECT_EQ(y, 10.0f) << i;
    }
  }
}

// A body asleep when switched off still counts as a sleeper: switched on
// again (asleep) in the step a kinematic trigger is moved onto it, it is
// woken and the contact is heard.
TEST_F(PhysicsTest, ASleeperSwitchedOffAndOnHearsATriggerMovedOntoIt) {
  GameObject& sleeper = Steed({-5.0f, 2.0f}, true);
  auto& sleeperBody = *sleeper.GetComponent<Rigidbody2D>();
  sleeperBody.SetGravityScale(0.0f);  // comes to rest in the air, touching nothing
  sleeper.AddComponent<ContactLog>(log, "sleeper");
  GameObject& gate = Box("Gate", {5.0f, 2.0f}, {1.0f, 1.0f}, "Gate", &KINEMATIC, true);
  RunSeconds(2.0f);
  ASSERT_FALSE(sleeperBody.IsAwake());
  ASSERT_FALSE(gate.GetComponent<Rigidbody2D>()->IsAwake());

  sleeper.SetActive(false);
  RunSteps(2);
  sleeper.SetActive(true);
  ASSERT_FALSE(sleeperBody.IsAwake());
  gate.GetTransform().SetPosition({-5.0f, 2.0f});
  RunSteps(1);
  EXPECT_THAT(log, ElementsAre("sleeper trigger Gate/Gate"));
}

// A kinematic body left off without colliders leaves Box2D at the next step
// (still a body of the world) and comes back as it was: where the game put
// it, with its velocity, hearing its contacts. A dynamic body, or one whose
// colliders stay on it, stays in Box2D, disabled.
TEST_F(PhysicsTest, AKinematicBodyLeftOffIsParkedOutOfBox2DAndComesBackAsItWas) {
  GameObject& steed = Steed({0.0f, 0.0f});
  steed.GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);
  steed.AddComponent<ContactLog>(log, "steed");
  GameObject& holder = GetScene().CreateObject("Holder");
  GameObject& raven = Box("Raven", {-30.0f, 0.0f}, {1.0f, 1.0f}, "Enemy", &KINEMATIC, true);
  raven.SetParent(&holder, true);
  auto& ravenBody = *raven.GetComponent<Rigidbody2D>();
  ravenBody.SetVelocity({-3.0f, 0.0f});
  GameObject& faller = Box("Faller", {50.0f, 0.0f}, {1.0f, 1.0f}, "", &DYNAMIC);
  GameObject& post = Box("Post", {60.0f, 0.0f}, {1.0f, 1.0f}, "", &KINEMATIC);
  RunSteps(1);
  ASSERT_EQ(world->GetBodyCount(), 4U);
  ASSERT_EQ(world->GetSteppedBodyCount(), 4U);

  holder.SetActive(false);
  faller.SetActive(false);
  post.GetComponent<Rigidbody2D>()->SetEnabled(false);  // its collider stays on it
  RunSteps(1);
  EXPECT_EQ(world->GetBodyCount(), 4U);
  EXPECT_EQ(world->GetSteppedBodyCount(), 3U);  // the raven alone is parked
  EXPECT_FALSE(ravenBody.IsSimulated());
  EXPECT_TRUE(ravenBody.IsAwake());
  EXPECT_EQ(ravenBody.GetVelocity(), Vec2(-3.0f, 0.0f));
  EXPECT_FALSE(post.GetComponent<Rigidbody2D>()->IsSimulated());

  raven.GetTransform().SetPosition({3.0f, 0.0f});
  holder.SetActive(true);
  EXPECT_EQ(world->GetSteppedBodyCount(), 4U);
  EXPECT_TRUE(ravenBody.IsSimulated());
  ASSERT_TRUE(RunUntil([&] { return !log.empty(); }, 120));
  EXPECT_EQ(log[0], "steed trigger Raven/Enemy");
  EXPECT_LT(raven.GetTransform().GetPosition().x, 3.0f);  // flying on from where it was put
  EXPECT_EQ(ravenBody.GetVelocity(), Vec2(-3.0f, 0.0f));

  // Parked again, then gone with its object: no longer a body of the world.
  holder.SetActive(false);
  RunSteps(1);
  ASSERT_EQ(world->GetSteppedBodyCount(), 3U);
  GetScene().Destroy(holder);
  RunSteps(1);
  EXPECT_EQ(world->GetBodyCount(), 3U);
}

// A parked body keeps its sleep; what would wake a disabled body wakes it,
// and a new type takes it back into Box2D as the disabled body it was.
TEST_F(PhysicsTest, AParkedBodySleepsWakesAndChangesTypeAsADisabledBodyWould) {
  GameObject& gate = Box("Gate", {0.0f, 0.0f}, {1.0f, 1.0f}, "Gate", &KINEMATIC);
  auto& body = *gate.GetComponent<Rigidbody2D>();
  RunSeconds(1.0f);
  ASSERT_FALSE(body.IsAwake());
  gate.SetActive(false);
  RunSteps(1);
  ASSERT_EQ(world->GetSteppedBodyCount(), 0U);
  EXPECT_FALSE(body.IsAwake());
  gate.SetActive(true);
  EXPECT_FALSE(body.IsAwake());  // back asleep, as it left

  gate.SetActive(false);
  RunSteps(1);
  body.SetVelocity({1.0f, 0.0f});
  EXPECT_TRUE(body.IsAwake());
  body.SetVelocity({0.0f, 0.0f});
  body.SetBodyType(RigidbodyType2D::Dynamic);
  EXPECT_EQ(world->GetSteppedBodyCount(), 1U);
  EXPECT_FALSE(body.IsSimulated());
  RunSteps(1);
  EXPECT_EQ(world->GetSteppedBodyCount(), 1U);  // dynamic: not parked
  gate.SetActive(true);
  EXPECT_FLOAT_EQ(body.GetMass(), 1.0f);  // its collider's
  RunSteps(10);
  EXPECT_LT(gate.GetTransform().GetPosition().y, 0.0f);
}

TEST(PhysicsMathTest, JumpVelocityHandlesEdgeValues) {
  EXPECT_EQ(PhysicsMath::JumpVelocity(-9.81f, 1.0f, 0.0f, 1.0f / 60.0f), 0.0f);
  // Without gravity no speed would stop at a given height, so the result is 0.
  EXPECT_EQ(PhysicsMath::JumpVelocity(0.0f, 1.0f, 2.0f, 1.0f / 60.0f), 0.0f);
  // With a step of 0 only the textbook formula remains: the square root of 2 × 20 × 5 = 200, about
  // 14.142.
  EXPECT_NEAR(PhysicsMath::JumpVelocity(-10.0f, 2.0f, 5.0f, 0.0f), 14.142136f, 1e-4f);
  // Upward gravity (or a negative scale) gives the same speed.
  EXPECT_EQ(PhysicsMath::JumpVelocity(9.81f, 1.0f, 2.0f, 0.1f), PhysicsMath::JumpVelocity(-9.81f, -1.0f, 2.0f, 0.1f));
}

}  // namespace
}  // namespace kolva::testing
