/*
 * Checks which parts of an engine's state the hash covers and how it is written. BuildScene makes
 * one object for each kind of state that counts, plus an inactive one that does not, and the tests
 * compare the hash before and after one change. Comparisons across engines need the same build
 * steps in the same order, so each rebuild goes through ResetEngine, SetUp and BuildScene.
 */
#include "devtools/StateHash.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "core/Game.hpp"
#include "core/GlobalTimer.hpp"
#include "devtools/DevtoolsFixture.hpp"
#include "platform/physics/Rigidbody2D.hpp"

namespace kolva::testing {
namespace {

class StateHashTest : public DevtoolsFixture {
 protected:
  /// A root, a parent with a child, a body, an inactive object and a run.
  void BuildScene() {
    BuildRoot();
    GameObject& parent = GetScene().CreateObject("Parent");
    // With the parent at (1, 2) and a local offset of (0.5, 0), the child stands at (1.5, 2).
    parent.GetTransform().SetPosition({1.0f, 2.0f});
    GetScene().CreateObject("Child", &parent).GetTransform().SetLocalPosition({0.5f, 0.0f});
    GetScene().CreateObject("Body").AddComponent<Rigidbody2D>().SetVelocity({3.0f, 0.0f});
    GetScene().CreateObject("Hidden").SetActive(false);
    run.run.Points = 10;
    journal->SetSnapshotSource(&run);
    RunSteps(2);
  }
  // Dereferences the result, so the path must name an object BuildScene made; a child is reached
  // through its parent, as in "Parent/Child".
  GameObject& Find(const char* path) { return *GetScene().Find(path); }
};

TEST_F(StateHashTest, TheSameStateGivesTheSameHash) {
  BuildScene();
  const std::uint64_t first = StateHash::Compute(GetEngine());
  EXPECT_EQ(StateHash::Compute(GetEngine()), first) << "computing it changes nothing";
  ResetEngine();
  SetUp();
  BuildScene();
  EXPECT_EQ(StateHash::Compute(GetEngine()), first) << "a second engine built the same way";
}

TEST_F(StateHashTest, EachIngredientOfTheStateChangesTheHash) {
  const struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"an object's position",
       [this] {
         // Floats just above 2 lie about 2.4e-7 apart, so 1e-6 shifts y by about four of them: a
         // tiny move, yet one the float can hold.
         Find("Parent").GetTransform().Translate({0.0f, 1e-6f});
       }},
      {"a child's position",
       [this] {
         Find("Parent/Child").GetTransform().Translate({-0.5f, 0.0f});
       }},
      {"an object made active", [this] { Find("Hidden").SetActive(true); }},
      {"a body's velocity",
       [this] {
         Find("Body").GetComponent<Rigidbody2D>()->SetVelocity({3.0f, 0.5f});
       }},
      {"a timer event added", [] { Game::GlobalTimer().NewDelayedEvent(2.0f, false); }},
      {"time passing on a timer event",
       [this] {
         Game::GlobalTimer().NewDelayedEvent(2.0f, false);
         // Adding the event changes the hash already, so it is taken again here; the outer
         // comparison would pass even if the tick counted for nothing.
         const std::uint64_t before = StateHash::Compute(GetEngine());
         Game::GlobalTimer().Tick(0.5f);
         EXPECT_NE(StateHash::Compute(GetEngine()), before);
       }},
      {"a draw from the random source", [this] { GetEngine().GetRandom().NextU32(); }},
      {"the run's points", [this] { run.run.Points = 11; }},
      {"the run's level", [this] { run.run.Level = 2; }},
      {"the run's loop", [this] { run.run.Loop = 2; }},
      {"the run ending", [this] { run.inPlay = false; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetEngine();
    SetUp();
    // The run belongs to the fixture and BuildScene sets just its points, so a level of 2 from one
    // case would otherwise leak into the next.
    run = FakeRun();
    BuildScene();
    const std::uint64_t before = StateHash::Compute(GetEngine());
    c.change();
    EXPECT_NE(StateHash::Compute(GetEngine()), before);
  }
}

TEST_F(StateHashTest, AnInactiveObjectLeavesTheHashAlone) {
  BuildScene();
  const std::uint64_t before = StateHash::Compute(GetEngine());
  // The counterpart of the case that makes this object active: its position counts for nothing
  // while it is inactive.
  Find("Hidden").GetTransform().SetPosition({9.0f, 9.0f});
  EXPECT_EQ(StateHash::Compute(GetEngine()), before);
}

TEST(StateHashHexTest, WritesSixteenLowerCaseDigits) {
  EXPECT_EQ(StateHash::ToHex(0x9f3c0a1b2c3d4e5fULL), "9f3c0a1b2c3d4e5f");
  // Three digits are filled up with thirteen zeros, so hashes have one width and compare as text.
  EXPECT_EQ(StateHash::ToHex(0xabcULL), "0000000000000abc");
}

}  // namespace
}  // namespace kolva::testing
