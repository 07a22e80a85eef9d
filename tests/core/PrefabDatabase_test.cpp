/*
 * Checks the database that turns prefab ids into scene objects and remembers the latest instance
 * of each id. The fixture fills it with three rows and an instantiator that builds bare marked
 * objects and counts its calls, so a test can tell a reused instance from a new one. Rows go in
 * first and Init follows; only then can ids be instantiated, looked up or destroyed. Further tests
 * cover the list of required ids and the names of the enum, and the last one builds from a real
 * template library.
 */
#include "core/PrefabDatabase.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/io/LogCapture.hpp"
#include "support/EngineFixture.hpp"

namespace kolva {
namespace {

// Has no behaviour; it gives the typed lookups a component to find on the objects built here.
class Marker final : public Component {
 public:
  KOLVA_COMPONENT(Marker, Component)
};

class PrefabDatabaseTest : public testing::EngineFixture {
 protected:
  PrefabDatabaseTest() {
    db = &GetScene().CreateObject("Game").AddComponent<PrefabDatabase>();
    // Stands in for the template library: it makes an object named after the row's template under
    // the given parent. The scene owns the object, and the database gets only a pointer.
    db->SetInstantiator([this](const std::string& name, GameObject* parent) {
      ++built;
      GameObject& object = GetScene().CreateObject(name, parent);
      object.AddComponent<Marker>();
      return &object;
    });
    // One label is already set and the others are empty; all end up as the name of the row's id.
    db->SetEntries({
        {"", EPrefab::PlayerObject, "player"},
        {"whatever", EPrefab::VarrekObject, "varrek"},
        {"", EPrefab::World1Object, "world1"},
    });
    db->Init();
  }
  // Owned by its scene object, not by the fixture.
  PrefabDatabase* db = nullptr;
  int built = 0;
};

TEST_F(PrefabDatabaseTest, RowsAreLabelledWithTheirIdName) {
  EXPECT_EQ(db->GetEntries()[1].EntryName, "VarrekObject");
  EXPECT_EQ(db->GetEntries()[2].EntryName, "World1Object");
}

TEST_F(PrefabDatabaseTest, InstantiatingTwiceTracksOnlyTheSecondInstance) {
  GameObject* first = db->InstantiatePrefab(EPrefab::VarrekObject, nullptr);
  GameObject* second = db->InstantiatePrefab(EPrefab::VarrekObject, nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, first);
  EXPECT_EQ(db->GetInstance(EPrefab::VarrekObject), second);
  EXPECT_EQ(first->GetName(), "varrek");
  // Handles, because a raw pointer cannot tell whether its object is still alive after the
  // destroy.
  const Handle<GameObject> firstHandle(first);
  const Handle<GameObject> secondHandle(second);
  db->DestroyInstance(EPrefab::VarrekObject);
  RunSteps(1);
  // Tracking moved on to the second instance, so the first one outlives DestroyInstance. Whoever
  // asked for it has to destroy it.
  EXPECT_TRUE(firstHandle);
  EXPECT_FALSE(secondHandle);
  EXPECT_EQ(db->GetInstance(EPrefab::VarrekObject), nullptr);
  db->DestroyInstance(EPrefab::VarrekObject);  // nothing tracked: nothing happens
}

TEST_F(PrefabDatabaseTest, TryGetInstanceReusesALiveInstanceAndReplacesADestroyedOne) {
  EXPECT_EQ(db->GetInstance(EPrefab::PlayerObject), nullptr);  // never made
  GameObject* player = db->TryGetInstance(EPrefab::PlayerObject);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->GetParent(), nullptr);
  EXPECT_EQ(db->TryGetInstance(EPrefab::PlayerObject), player);
  // The second call returned the tracked instance without calling the instantiator.
  EXPECT_EQ(built, 1);
  EXPECT_NE(db->GetInstanceComponent<Marker>(EPrefab::PlayerObject), nullptr);

  db->DestroyInstance(EPrefab::PlayerObject);
  RunSteps(1);
  GameObject* again = db->TryGetInstance(EPrefab::PlayerObject);
  ASSERT_NE(again, nullptr);
  // With the tracked instance destroyed, the same call builds a new one and tracks that.
  EXPECT_EQ(built, 2);
  EXPECT_EQ(db->GetInstanceComponent<Marker>(EPrefab::PlayerObject), again->GetComponent<Marker>());
}

TEST_F(PrefabDatabaseTest, InstantiatesUnderTheGivenParentAndAsComponent) {
  GameObject& parent = GetScene().CreateObject("Parent");
  Marker* marker = db->InstantiatePrefabAs<Marker>(EPrefab::World1Object, &parent);
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->GetGameObject().GetParent(), &parent);
}

TEST_F(PrefabDatabaseTest, MissingIdsLogTheNumberAndYieldNone) {
  LogCapture log;
  EXPECT_EQ(db->InstantiatePrefab(EPrefab::LeaderboardsObjects, nullptr), nullptr);
  // The message carries the enum's number, here 7.
  EXPECT_EQ(log.Count(LogLevel::Error, "Missing prefab 7"), 1);
  EXPECT_EQ(db->TryGetInstance(EPrefab::DayNightObjects), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "Missing prefab 20"), 1);
  // GetInstance only looks up and never builds, so an id without a row gives null here.
  EXPECT_EQ(db->GetInstance(EPrefab::DayNightObjects), nullptr);
  EXPECT_EQ(db->GetInstanceComponent<Marker>(EPrefab::DayNightObjects), nullptr);
  db->DestroyInstance(EPrefab::DayNightObjects);
  EXPECT_FALSE(db->IsRegistered(static_cast<int>(EPrefab::DayNightObjects)));
  // The row is looked up first; an id without one never gets as far as the instantiator.
  EXPECT_EQ(built, 0);
}

TEST_F(PrefabDatabaseTest, DuplicateRowIsReportedByNameAndTheLaterRowWins) {
  LogCapture log;
  db->SetEntries({{"", EPrefab::World2Object, "a"}, {"", EPrefab::World2Object, "b"}});
  db->Init();
  EXPECT_EQ(log.Count(LogLevel::Error, "Prefab Database Duplicated entry: World2Object"), 1);
  // Both rows are kept apart only by their template names, so the object's name shows which row
  // was used.
  EXPECT_EQ(db->InstantiatePrefab(EPrefab::World2Object, nullptr)->GetName(), "b");
}

TEST_F(PrefabDatabaseTest, SecondInitForgetsTrackedInstances) {
  GameObject* player = db->TryGetInstance(EPrefab::PlayerObject);
  ASSERT_NE(player, nullptr);
  db->Init();
  EXPECT_EQ(db->GetInstance(EPrefab::PlayerObject), nullptr);
  // Init clears the tracking but destroys nothing. The old object stays in the scene, and
  // DestroyInstance can no longer reach it.
  EXPECT_FALSE(player->IsDestroyed());
}

TEST(PrefabRequirementsTest, OnlyIdsInUseNeedARow) {
  // The flag says whether the id is in use. VarrekObject has no row either, but with false it is
  // not reported.
  const RequiredPrefab required[] = {{EPrefab::PlayerObject, true},
                                     {EPrefab::VarrekObject, false},
                                     {EPrefab::World1Object, true},
                                     {EPrefab::DayNightObjects, true}};
  const std::vector<PrefabDatabaseEntry> rows{{"", EPrefab::World1Object, "world1"},
                                              {"", EPrefab::UITitleScreen, "title"}};
  // World1Object has its row and the extra title row does no harm. The two ids left come out in
  // the order of the required list.
  EXPECT_EQ(PrefabDatabase::MissingRequired(rows, required),
            (std::vector<EPrefab>{EPrefab::PlayerObject, EPrefab::DayNightObjects}));
  // The game's list holds the whole set the game needs, each id once.
  std::vector<int> ids;
  for (const RequiredPrefab& r : PrefabDatabase::RequiredPrefabs()) {
    ids.push_back(static_cast<int>(r.Id));
  }
  // Sorted because the order of the list does not matter. Comparing the whole vector finds a
  // repeated id as well as a missing or an added one.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int>{0, 2, 5, 6, 7, 8, 9, 10, 11, 12, 20, 21}));
}

TEST(EPrefabTest, NamesRoundTrip) {
  EXPECT_STREQ(ToString(EPrefab::Obstacle_FenceTallDouble), "Obstacle_FenceTallDouble");
  EXPECT_EQ(EPrefabFromName("World5Object"), EPrefab::World5Object);
  // The lookup is case-sensitive, and an unknown name gives no value instead of some default id.
  EXPECT_EQ(EPrefabFromName("world5object"), std::nullopt);
  // No enumerator has the value 1; such a number still gets a printable name.
  EXPECT_STREQ(ToString(static_cast<EPrefab>(1)), "Unknown");
}

}  // namespace
}  // namespace kolva

#include "platform/data/DataReport.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"

namespace kolva {
namespace {

TEST_F(PrefabDatabaseTest, InstantiatesFromTheTemplateLibrary) {
  ComponentRegistry registry;
  // The type has to be registered under the name the template text uses before the library checks
  // and builds it.
  registry.Register<Marker>("Marker");
  TemplateLibrary library(registry);
  DataReport report;
  ASSERT_TRUE(library.AddFromText("player", R"({"components": [{"type": "Marker"}]})", "player.json", report));
  ASSERT_TRUE(library.CheckAll(report)) << report.ToString();
  // From here on the library builds the objects in place of the fixture's instantiator, which
  // would have made a varrek without complaint.
  db->SetTemplateLibrary(library);
  Marker* marker = db->InstantiatePrefabAs<Marker>(EPrefab::PlayerObject, nullptr);
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->GetGameObject().GetName(), "player");
  // A row whose template is not in the library (varrek) yields none, with a message.
  LogCapture log;
  EXPECT_EQ(db->InstantiatePrefab(EPrefab::VarrekObject, nullptr), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'varrek'")) << ::testing::PrintToString(log.At(LogLevel::Error));
}

}  // namespace
}  // namespace kolva
