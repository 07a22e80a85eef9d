/*
 * Checks the loading of the game's root data: the shipped files load, broken ones are reported
 * with file and path, the developer key can come from the environment, and a prefab row naming an
 * unknown template is dropped with an error. DataCopy gives a test its own copy of the data, in
 * which Write replaces single files before Load reads the folder. Load's return value tells
 * success, while the DataReport collects the messages the tests search.
 */
#include "game/GameRootData.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/data/DataReport.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"
#include "testkit/TempDir.hpp"
#include "world/WorldComponents.hpp"

namespace kolva {
namespace {

// A copy of the shipped data in which single files can be replaced.
struct DataCopy {
  // `dir` is declared last, yet as a member it is constructed before this body runs, so its path
  // can be used here. A failed copy throws, so a test does not go on with half the data.
  DataCopy() {
    // Without the recursive option, copy would leave out the files in subfolders.
    std::filesystem::copy(KOLVA_TEST_DATA_DIR "/settings", dir.Path() + "/settings",
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy(KOLVA_TEST_DATA_DIR "/game", dir.Path() + "/game", std::filesystem::copy_options::recursive);
    std::filesystem::copy(KOLVA_TEST_DATA_DIR "/prefabs.json", dir.Path() + "/prefabs.json");
    std::filesystem::copy(KOLVA_TEST_DATA_DIR "/ui.json", dir.Path() + "/ui.json");
    std::filesystem::copy(KOLVA_TEST_DATA_DIR "/sprites", dir.Path() + "/sprites",
                          std::filesystem::copy_options::recursive);
  }
  // Replaces the whole file, as ofstream truncates it. The temporary stream closes at the end of
  // the statement, so the text is on disk before a later Load. The folder must exist already,
  // since ofstream creates none.
  void Write(const std::string& relative, const std::string& text) {
    std::ofstream(dir.Path() + "/" + relative) << text;
  }
  // The result of Load is left aside; what counts here is the report, and the data is thrown away.
  std::string LoadErrors() {
    GameRootData data;
    DataReport report;
    GameRootData::Load(dir.Path(), data, report);
    return report.ToString();
  }
  testing::TempDir dir;
};

class GameRootDataTest : public ::testing::Test {
 protected:
  DataCopy copy;
  const std::string& Dir() const { return copy.dir.Path(); }
};

TEST_F(GameRootDataTest, ShippedDataLoads) {
  GameRootData data;
  DataReport report;
  ASSERT_TRUE(GameRootData::Load(KOLVA_TEST_DATA_DIR, data, report)) << report.ToString();
  EXPECT_EQ(data.Defaults.size(), 10u);
  EXPECT_FALSE(data.Data->Worlds.empty());
  EXPECT_EQ(data.LevelCycle.front(), EPrefab::World1Object);
  EXPECT_EQ(data.Telemetry.WorldTelemetryKeys.size(), 5u);
}

TEST_F(GameRootDataTest, BadFilesAreReportedWithFileAndPath) {
  struct Case {
    const char* file;
    const char* text;
    const char* expected;
  };
  // Each row replaces one file and leaves the rest as shipped. Some rows are near twins:
  // PlayerObject is a known prefab id but not a world, while World9Object is no id at all, and the
  // two give different messages. The cycle of six worlds is one more than the level records allow.
  // For JSON that is cut short, only the file's name is expected.
  const Case cases[] = {
      {"settings/defaults.json", R"({"defaults": [{"Key": "soundVol", "DefaultValue": "loud"}]})",
       "settings/defaults.json: /defaults/0/DefaultValue: expected the text of an integer from 0 to 10"},
      {"settings/defaults.json", R"({"defaults": []})", "expected a default for \"border\""},
      {"game/gamedata.json", R"({"Worlds": []})", "game/gamedata.json: /Worlds: expected at least one level record"},
      {"game/gamedata.json", R"({"Worlds": [{"LevelLength": 0}]})", "/Worlds/0/LevelLength"},
      {"game/root.json", R"({"LevelCycle": ["PlayerObject"]})", "game/root.json: /LevelCycle/0: expected a world id"},
      {"game/root.json", R"({"LevelCycle": ["World9Object"]})", "expected the name of a prefab id"},
      {"game/root.json",
       R"({"LevelCycle": ["World1Object", "World2Object", "World3Object", "World4Object", "World5Object",
                          "World1Object"]})",
       "game/root.json: /LevelCycle: expected at most 5 worlds, one for each level record"},
      {"game/telemetry.json", R"({"RaceOverKey": "race_over", "WorldTelemetryKeys": {"World1Object": "highscore"}})",
       "game/telemetry.json: /WorldTelemetryKeys/World1Object: expected a first-time-only event name that is not a "
       "setting key, got \"highscore\""},
      {"game/telemetry.json", R"({"RaceOverKey": ""})", "/RaceOverKey: expected an event name"},
      {"prefabs.json", R"({"entries": [{"PrefabID": "Nope", "PrefabObject": "x"}]})",
       "prefabs.json: /entries/0/PrefabID"},
      {"game/root.json", R"({"LevelCycle": [)", "game/root.json"},
  };
  for (const Case& c : cases) {
    // A new copy for each row, or the damage of the row before would still be there and add its
    // own errors.
    DataCopy fresh;
    fresh.Write(c.file, c.text);
    const std::string errors = fresh.LoadErrors();
    // Searches for the expected part only, so other messages caused by the same file do not
    // matter.
    EXPECT_NE(errors.find(c.expected), std::string::npos) << c.file << " " << c.text << "\n" << errors;
  }
}

// The last argument of setenv makes it replace a value the environment already has, so the result
// does not depend on where the test runs.
TEST_F(GameRootDataTest, DevKeyComesFromTheEnvironmentWhenSet) {
  ::setenv(GameRootData::DEV_KEY_VARIABLE, "from-env", 1);
  GameRootData data;
  DataReport report;
  ASSERT_TRUE(GameRootData::Load(Dir(), data, report));
  ::unsetenv(GameRootData::DEV_KEY_VARIABLE);
  EXPECT_EQ(data.Telemetry.AnalyticsDevKey, "from-env");
}

TEST_F(GameRootDataTest, ATableRowNamingAMissingTemplatePointsAtItsField) {
  ComponentRegistry registry;
  // Registered before any template is added, as Fence below uses the component type Obstacle.
  RegisterWorldComponents(registry);
  TemplateLibrary templates(registry);
  DataReport loaded;
  // Empty templates will do, because only their names matter to the prefab table. Kolva is left
  // out on purpose: it is the one name the table below cannot find.
  templates.AddFromText("Varrek", "{}", "Varrek.json", loaded);
  templates.AddFromText("Title", "{}", "Title.json", loaded);
  templates.AddFromText("Results", "{}", "Results.json", loaded);
  templates.AddFromText("DayNight", "{}", "DayNight.json", loaded);
  templates.AddFromText("Ghost", "{}", "Ghost.json", loaded);
  templates.AddFromText("Shadow", "{}", "Shadow.json", loaded);
  templates.AddFromText("World", "{}", "World.json", loaded);
  // The one obstacle kind the level records below name.
  templates.AddFromText("Fence", R"({"components": [{"type": "Obstacle"}]})", "Fence.json", loaded);
  // Checked on its own first, so that a fault in these templates is not mistaken for one in the
  // table.
  ASSERT_TRUE(templates.CheckAll(loaded)) << loaded.ToString();
  // Level records, level cycle and prefab table are all replaced, so that they name only templates
  // added above, apart from Kolva.
  copy.Write("game/gamedata.json",
             R"({"Worlds": [{"LevelLength": 30, "Obstacles": [{"Prefab": "Fence", "probability": 1}]}]})");
  copy.Write("game/root.json", R"({"LevelCycle": ["World1Object"]})");  // one level, one record
  copy.Write("prefabs.json", R"({"entries": [{"PrefabID": "VarrekObject", "PrefabObject": "Varrek"},
                                              {"PrefabID": "PlayerObject", "PrefabObject": "Kolva"},
                                              {"PrefabID": "TitleScreenObjects", "PrefabObject": "Title"},
                                              {"PrefabID": "LeaderboardsObjects", "PrefabObject": "Results"},
                                              {"PrefabID": "DayNightObjects", "PrefabObject": "DayNight"},
                                              {"PrefabID": "PlayerGhostObject", "PrefabObject": "Ghost"},
                                              {"PrefabID": "ShadowSteedObject", "PrefabObject": "Shadow"},
                                              {"PrefabID": "World1Object", "PrefabObject": "World"},
                                              {"PrefabID": "World2Object", "PrefabObject": "World"},
                                              {"PrefabID": "World3Object", "PrefabObject": "World"},
                                              {"PrefabID": "World4Object", "PrefabObject": "World"},
                                              {"PrefabID": "World5Object", "PrefabObject": "World"}]})");
  GameRootData data;
  DataReport report;
  // The fourth argument hands Load the library to look the names up in; the other tests here leave
  // it out.
  EXPECT_FALSE(GameRootData::Load(Dir(), data, report, &templates));
  // Exactly one error: the missing template must not bring further messages about the rows around
  // it. Its path has index 1 because rows are counted from 0.
  ASSERT_EQ(report.GetErrorCount(), 1u) << report.ToString();
  EXPECT_NE(report.ToString().find("prefabs.json: /entries/1/PrefabObject: expected the name of a template"),
            std::string::npos)
      << report.ToString();
  // Twelve rows less the bad one. The rest keep their order but close the gap, so Title, third in
  // the file, is now at index 1, and an index here need not match the row in the file.
  ASSERT_EQ(data.Prefabs.size(), 11u);  // the good rows stay
  EXPECT_EQ(data.Prefabs[0].PrefabObject, "Varrek");
  EXPECT_EQ(data.Prefabs[1].PrefabObject, "Title");
}

}  // namespace
}  // namespace kolva
