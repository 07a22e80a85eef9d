/*
 * Sets up the engine, templates and game root that the world tests run in, and offers helpers to
 * show a world in a given level. SetUp adds the systems, registers the component types, fills the
 * template library and a GameData record from either the fixture folder or the shipped data, and
 * then builds the root from them. After that the record is reached through Game::GameData(). The
 * helpers set the level on it before they activate a world, because activation is when a world
 * takes its level.
 */
#include "WorldTest.hpp"

#include <fstream>
#include <iterator>

#include "core/PrefabDatabase.hpp"
#include "daynight/DayNightComponents.hpp"
#include "game/GameRootBuilder.hpp"
#include "game/GameRootData.hpp"
#include "platform/data/DataFile.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/physics/PhysicsComponents.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/RenderComponents.hpp"
#include "world/GameDataReader.hpp"
#include "world/WorldComponents.hpp"

namespace kolva::testing {

void WorldTest::SetUp() {
  m_Render = &GetEngine().AddSystem(std::make_unique<RenderSystem>(), StepPhase::None);
  m_Render->LoadData(KOLVA_TEST_DATA_DIR);
  GetEngine().AddSystem(std::make_unique<PhysicsWorld>(), StepPhase::Physics);
  RegisterRenderComponents(m_Registry);
  RegisterPhysicsComponents(m_Registry);
  RegisterDayNightComponents(m_Registry);
  RegisterWorldComponents(m_Registry);
  // This type exists only in the tests, so it is registered here by hand; its template refers to
  // it by this name.
  m_Registry.Register<TestRunner>("TestRunner");
  DataReport report;
  GameRootData root;
  GameRootData::Load(KOLVA_TEST_DATA_DIR, root, report);
  // Keeps the other loaded settings and swaps in an empty record for the branches below to fill.
  root.Data = std::make_unique<GameData>();
  if (UsesShippedWorlds()) {
    LoadShippedWorlds(*root.Data);
    // The loaded prefab table is kept and extended here, while the other branch replaces it with
    // three entries of its own.
    root.Prefabs.push_back({"", EPrefab::PlayerObject, "TestRunner"});
  } else {
    ASSERT_TRUE(m_Library.LoadFolder(KOLVA_TEST_FIXTURE_DIR "/world", report)) << report.ToString();
    LevelData level;
    level.Decors->push_back({"fence", "fence", 0.5f});
    level.Decors->push_back({"apple", "apple", 0.5f});
    // Kind looks the template up in the library, so the folder has to be loaded first. The order
    // of these three lines fixes the index of each kind: the Manticore is 1.
    level.Obstacles->push_back(Kind("Fence", 0.5f, {-3.0f}));
    level.Obstacles->push_back(Kind("Manticore", 0.25f, {1.0f, 2.0f}));
    level.Obstacles->push_back(Kind("Raven", 0.25f, {0.0f, 2.0f}));
    root.Data->Worlds.push_back(level);
    // Two table entries share one template, so that tests can swap between two worlds.
    root.Prefabs = {{"", EPrefab::PlayerObject, "TestRunner"},
                    {"", EPrefab::World1Object, "TestWorld"},
                    {"", EPrefab::World2Object, "TestWorld"}};
  }
  // `root` is moved away here and must not be used afterwards. The state factory gives a null
  // pointer for each state.
  GameRootBuilder::Build(
      GetScene(), std::move(root), {KOLVA_TEST_DATA_DIR, m_Prefs.Path(), m_State.Path(), ""},
      [](EState) { return std::unique_ptr<AState>(); }, &m_Library);
}

void WorldTest::LoadShippedWorlds(GameData& out) {
  DataReport report;
  const auto add = [&](const std::string& folder, const std::string& name) {
    std::ifstream in(folder + "/" + name + ".json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    m_Library.AddFromText(name, text, name + ".json", report);
  };
  // The templates are listed by name, so a new one that these worlds refer to has to be added
  // here.
  for (const char* name : {"World1", "World2", "World3", "World4", "World5", "Fence", "FenceDouble", "FenceTall",
                           "FenceTallDouble", "Pit", "Manticore", "Raven", "Apple", "Carrot", "Prop"}) {
    add(KOLVA_TEST_DATA_DIR "/templates", name);
  }
  add(KOLVA_TEST_FIXTURE_DIR "/world", "TestRunner");
  // Checked once they are all in, since one template may refer to another.
  ASSERT_TRUE(m_Library.CheckAll(report)) << report.ToString();
  DataFile file;
  ASSERT_TRUE(file.Load(KOLVA_TEST_DATA_DIR "/game/gamedata.json", report, "game/gamedata.json"));
  GameDataReader::Sources sources;
  sources.templates = &m_Library;
  GameDataReader::Read(file.GetRoot(report), out, sources);
  ASSERT_FALSE(report.HasErrors()) << report.ToString();
}

World& WorldTest::ShowShippedWorld(int world, int level, int loop) {
  // Has to come before SetActive: a world activated without level data logs an error and falls
  // back to the first level.
  Data().SetDataForLevel(level, loop);
  GameObject& object = Make("World" + std::to_string(world));
  object.SetActive(true);
  return *object.GetComponent<World>();
}

GameData& WorldTest::Data() {
  return Game::GameData();
}

GameObject& WorldTest::Make(const std::string& name) {
  GameObject* object = m_Library.Instantiate(name, GetScene());
  EXPECT_NE(object, nullptr) << name;
  return *object;
}

World& WorldTest::ShowWorld(int level, int loop) {
  Data().SetDataForLevel(level, loop);
  GameObject& object = Make("TestWorld");
  object.SetActive(true);
  return *object.GetComponent<World>();
}

TestRunner& WorldTest::MakeRunner() {
  return *Game::Prefabs().InstantiatePrefabAs<TestRunner>(EPrefab::PlayerObject, nullptr);
}

ObstacleData WorldTest::Kind(const std::string& name, float probability, std::vector<float> yPos) {
  ObstacleData kind;
  kind.name = name;
  kind.probability = probability;
  kind.Prefab = m_Library.GetRef(name);
  kind.yPos = std::move(yPos);
  // The reader's default is true; it is off here so that the tests can predict positions.
  kind.randomizeVelocity = false;
  return kind;
}

}  // namespace kolva::testing
