/*
 * Feeds small JSON texts to GameDataReader::Read and checks both of its results: the GameData
 * record it fills and the errors it reports. SetUp builds a library of three templates that the
 * obstacle entries name, two that count as obstacles and one that does not. Each test goes through
 * the fixture's Read, which parses the text, runs the reader on the root and returns the whole
 * report as a string. A good text must give an empty string. A bad one must give the file name,
 * the JSON path and the reason.
 */
#include "world/GameDataReader.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/data/DataFile.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/render/RenderComponents.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"
#include "world/GameData.hpp"
#include "world/WorldComponents.hpp"

namespace kolva {
namespace {

class GameDataReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The component types come first because the template texts below name them by string.
    RegisterRenderComponents(m_Registry);
    RegisterWorldComponents(m_Registry);
    DataReport report;
    // Fence carries the Obstacle itself, while Crow has it only through its "template" link to
    // Fence, so Crow passes only if inherited components count. Bush has a sprite and no Obstacle:
    // it is a template that exists and still may not be used as an obstacle.
    ASSERT_TRUE(m_Library.AddFromText("Fence", R"({"components": [{"type": "Obstacle"}]})", "Fence.json", report));
    ASSERT_TRUE(m_Library.AddFromText("Crow", R"({"template": "Fence"})", "Crow.json", report));
    ASSERT_TRUE(m_Library.AddFromText("Bush", R"({"components": [{"type": "SpriteRenderer"}]})", "Bush.json", report));
    ASSERT_TRUE(m_Library.CheckAll(report)) << report.ToString();
  }

  // Reads `json` as game/gamedata.json; returns the report's text.
  std::string Read(const std::string& json, GameData& out) {
    DataFile file;
    DataReport report;
    // A text that does not parse never reaches the reader: `out` stays as the caller passed it and
    // the result holds the parse errors. GetRoot gets the same report, which puts the errors in
    // values into the same text.
    if (file.Parse(json, "game/gamedata.json", report)) {
      GameDataReader::Sources sources;
      sources.templates = &m_Library;
      // The list belongs to the fixture and is not cleared here between calls, so a test that
      // looks at it should call Read once.
      sources.assets = &assets;
      GameDataReader::Read(file.GetRoot(report), out, sources);
    }
    return report.ToString();
  }

  // Must stay above the library: members are constructed in the order they are declared, and the
  // library is constructed from the registry.
  ComponentRegistry m_Registry;
  TemplateLibrary m_Library{m_Registry};
  std::vector<AssetRef> assets;
};

TEST_F(GameDataReaderTest, ReadsTheTuningAndTheLevelRecords) {
  GameData data;
  const std::string errors = Read(R"({
    "m_MinimumObstacleDelay": 0.8, "m_MaximumObstacleDelay": 3, "m_WorldSpeed": 8,
    "m_doubleSpawnChancePerLevel": 0.1,
    "Worlds": [
      {"SunCycle": false, "LevelLength": 40,
       "Decors": [{"value": "fence", "probability": 0.4}, {"name": "red", "value": "apple"}],
       "Obstacles": [
         {"probability": 0.5, "Prefab": "Fence", "yPos": [-3], "randomizeVelocity": false},
         {"probability": 0.2, "Prefab": "Crow", "yPos": [0, 2], "ySpeed": 3, "baseSpeed": 1.4}]}
    ]})",
                                  data);
  // Fields that are left out count as no error; their defaults are checked further down.
  EXPECT_EQ(errors, "");
  EXPECT_FLOAT_EQ(data.m_MinimumObstacleDelay, 0.8f);
  EXPECT_FLOAT_EQ(data.m_MaximumObstacleDelay, 3.0f);
  EXPECT_FLOAT_EQ(data.m_WorldSpeed, 8.0f);
  EXPECT_FLOAT_EQ(data.m_MaximumPropDelay, 5.0f);  // absent: the default
  ASSERT_EQ(data.Worlds.size(), 1u);
  const LevelData& level = data.Worlds[0];
  EXPECT_FALSE(level.SunCycle);
  EXPECT_FLOAT_EQ(level.LevelLength, 40.0f);
  ASSERT_EQ(level.Decors->size(), 2u);
  EXPECT_EQ((*level.Decors)[0].value, "fence");
  EXPECT_FLOAT_EQ((*level.Decors)[0].probability, 0.4f);
  // The second decor gives no probability and gets 1.
  EXPECT_FLOAT_EQ((*level.Decors)[1].probability, 1.0f);
  // The sprites are named for the data check, with where.
  ASSERT_EQ(assets.size(), 2u);
  // The second decor has both a name, "red", and a value, "apple"; the value is what is listed as
  // the sprite. Its path ends in 1 because JSON paths count from 0.
  EXPECT_EQ(assets[1].Name, "apple");
  EXPECT_EQ(assets[1].File, "game/gamedata.json");
  EXPECT_EQ(assets[1].Path, "/Worlds/0/Decors/1/value");
  ASSERT_EQ(level.Obstacles->size(), 2u);
  const ObstacleData& crow = (*level.Obstacles)[1];
  // The JSON gives the kind no name of its own, so it takes the one of its template.
  EXPECT_EQ(crow.name, "Crow");
  EXPECT_EQ(crow.Prefab.GetName(), "Crow");
  EXPECT_EQ(crow.yPos, (std::vector<float>{0, 2}));
  // Crow leaves the flag out and gets true; Fence, checked last, turns it off in the text.
  EXPECT_TRUE(crow.randomizeVelocity);
  EXPECT_FLOAT_EQ(crow.ySpeed, 3.0f);
  EXPECT_FLOAT_EQ(crow.baseSpeed, 1.4f);
  EXPECT_FALSE((*level.Obstacles)[0].randomizeVelocity);
}

TEST_F(GameDataReaderTest, AnEntryWithoutATemplateIsNamedEmptyPrefabAndReported) {
  GameData data;
  // Entry 0 is good. Entry 1 has no Prefab, entry 2 a null and entry 3 an empty string; the three
  // must give the same message, each under its own index.
  const std::string errors = Read(R"({"Worlds": [{"LevelLength": 30, "Obstacles": [
      {"Prefab": "Fence"}, {"probability": 0.3}, {"Prefab": null}, {"Prefab": ""}]}]})",
                                  data);
  for (const char* path :
       {"/Worlds/0/Obstacles/1/Prefab", "/Worlds/0/Obstacles/2/Prefab", "/Worlds/0/Obstacles/3/Prefab"}) {
    EXPECT_NE(errors.find(std::string("game/gamedata.json: ") + path +
                          ": expected the name of an obstacle template, but the entry has none (\"EMPTY PREFAB\")"),
              std::string::npos)
        << path << "\n"
        << errors;
  }
  // Only the usable kind is kept, named after its template.
  ASSERT_EQ(data.Worlds[0].Obstacles->size(), 1u);
  EXPECT_EQ((*data.Worlds[0].Obstacles)[0].name, "Fence");
}

// Each case pairs a text with a piece of the error it must cause. The piece is searched for, not
// compared whole, so further errors do no harm and some cases give just the path.
TEST_F(GameDataReaderTest, BadValuesAreReportedWithFileAndPath) {
  struct Case {
    std::string json;
    const char* expected;
  };
  // A level without faults, for the cases about a top-level field: without Worlds they would also
  // get the error of the second case. `one` has no outer braces, so a case puts its own field and
  // a comma before it and closes the object after it.
  const char* level = R"({"LevelLength": 30, "Obstacles": [{"Prefab": "Fence", "probability": 1}]})";
  const std::string one = std::string(R"("Worlds": [)") + level + "]";
  // Some faults lie in a combination: a minimum apple delay of 3 and a maximum of 2 are each fine
  // alone, and the error is put on the maximum. Likewise one kind of probability 0 may be fine,
  // but a level with no other kind is reported on the whole Obstacles array.
  const Case cases[] = {
      {R"({"Worlds": []})", "/Worlds: expected at least one level record, got an empty array"},
      {R"({})", "/Worlds: expected an array, but the field is missing"},
      {R"({"Worlds": [{"LevelLength": 30, "Obstacles": []}]})",
       "/Worlds/0/Obstacles: expected at least one obstacle kind, got an empty array"},
      {R"({"Worlds": [{"LevelLength": 0, "Obstacles": [{"Prefab": "Fence"}]}]})", "/Worlds/0/LevelLength"},
      {R"({"Worlds": [{"LevelLength": 30, "Obstacles": [{"Prefab": "Fence", "yPos": []}]}]})",
       "/Worlds/0/Obstacles/0/yPos: expected at least one height, got an empty array"},
      {R"({"Worlds": [{"LevelLength": 30, "Obstacles": [{"Prefab": "Bush"}]}]})",
       "/Worlds/0/Obstacles/0/Prefab: expected a template with an Obstacle (or Manticore, Raven) on its root, got "
       "\"Bush\""},
      {R"({"Worlds": [{"LevelLength": 30, "Obstacles": [{"Prefab": "Hedge"}]}]})",
       "/Worlds/0/Obstacles/0/Prefab: expected the name of a template"},
      {R"({"Worlds": [{"LevelLength": 30, "Obstacles": [{"Prefab": "Fence", "probability": 2}]}]})",
       "/Worlds/0/Obstacles/0/probability: expected a number from 0 to 1"},
      {R"({"Worlds": [{"LevelLength": 30, "Obstacles": [{"Prefab": "Fence", "baseSpeed": 0}]}]})",
       "/Worlds/0/Obstacles/0/baseSpeed: expected a number above 0"},
      {R"({"Worlds": [{"LevelLength": 30, "Obstacles": [{"Prefab": "Fence", "name": "x"}]}]})",
       "/Worlds/0/Obstacles/0/name: unknown field for an obstacle kind"},
      {R"({"Worlds": [{"LevelLength": 30, "Decors": [{"probability": 0.5}], "Obstacles": [{"Prefab": "Fence"}]}]})",
       "/Worlds/0/Decors/0/value: expected a string, but the field is missing"},
      {std::string(R"({"m_MinimumAppleDelay": 3, "m_MaximumAppleDelay": 2, )") + one + "}",
       "/m_MaximumAppleDelay: expected a delay of at least m_MinimumAppleDelay"},
      {std::string(R"({"m_MinimumPropDelay": -1, )") + one + "}", "/m_MinimumPropDelay: expected a number"},
      // What would break play: a layer spawning at every step, a level whose kinds are never picked.
      {std::string(R"({"m_MinimumObstacleDelay": 0, "m_MaximumObstacleDelay": 0, )") + one + "}",
       "/m_MaximumObstacleDelay: expected a delay above 0"},
      {R"({"Worlds": [{"LevelLength": 30, "Obstacles": [{"Prefab": "Fence", "probability": 0},
                                                       {"Prefab": "Fence"}]}]})",
       "/Worlds/0/Obstacles: expected an obstacle kind with a probability above 0, got only kinds of probability 0"},
      {std::string(R"({"m_WorldSpeed": 0, )") + one + "}", "/m_WorldSpeed: expected a number above 0"},
      {std::string(R"({"m_doubleSpawnChance": 1.5, )") + one + "}", "/m_doubleSpawnChance"},
      {std::string(R"({"m_WorldSpeeed": 3, )") + one + "}", "/m_WorldSpeeed: unknown field for GameData"},
  };
  for (const Case& c : cases) {
    // A new record for each case keeps the values of one text out of the next.
    GameData data;
    const std::string errors = Read(c.json, data);
    // The file name in front ties the expected path to its root, so it cannot match in the middle
    // of a longer path.
    EXPECT_NE(errors.find(std::string("game/gamedata.json: ") + c.expected), std::string::npos) << c.json << "\n"
                                                                                                << errors;
  }
}

}  // namespace
}  // namespace kolva
