#pragma once

#include <memory>
#include <string>

#include "platform/render/RenderSystem.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"
#include "support/EngineFixture.hpp"
#include "testkit/TempDir.hpp"
#include "world/ARunner.hpp"
#include "world/GameData.hpp"
#include "world/World.hpp"

namespace kolva::testing {

/// A steed stand-in that the world finds on the PlayerObject instance.
class TestRunner final : public ARunner {
 public:
  KOLVA_COMPONENT(TestRunner, ARunner)
  bool IsDead() const override { return dead; }
  void CreditPoints(int points) override { credited += points; }
  bool dead = false;
  int credited = 0;
};

/// An engine with the sprites of the shipped data (plus test tiles), the
/// templates of tests/fixtures/world, and a game root built from the
/// shipped settings with a GameData record of the test's own: one level
/// whose kinds are a Fence, a Manticore and a Raven (weights 0.5, 0.25,
/// 0.25) and whose props are the "fence" and "apple" sprites. The prefab
/// table names TestRunner (PlayerObject) and TestWorld (World1Object).
///
/// A fixture whose UsesShippedWorlds() is true gets the shipped world,
/// obstacle, pickup and prop templates and the shipped GameData instead.
class WorldTest : public EngineFixture {
 protected:
  void SetUp() override;
  virtual bool UsesShippedWorlds() const { return false; }

  /// The record the root was built with (Game::GameData()).
  GameData& Data();
  /// An instance of the fixture template `name` (the world templates start
  /// inactive).
  GameObject& Make(const std::string& name);
  /// SetDataForLevel(level, loop), then an instance of TestWorld, activated.
  World& ShowWorld(int level = 1, int loop = 1);
  /// SetDataForLevel(level, loop), then an instance of the shipped
  /// "World<world>", activated (UsesShippedWorlds fixtures).
  World& ShowShippedWorld(int world, int level, int loop = 1);
  /// Makes the PlayerObject instance, a TestRunner.
  TestRunner& MakeRunner();
  /// An ObstacleData for fixture template `name`.
  ObstacleData Kind(const std::string& name, float probability, std::vector<float> yPos);

  RenderSystem& Render() { return *m_Render; }
  const TemplateLibrary& Library() const { return m_Library; }

 private:
  void LoadShippedWorlds(GameData& out);

  RenderSystem* m_Render = nullptr;
  ComponentRegistry m_Registry;
  TemplateLibrary m_Library{m_Registry};
  TempDir m_Prefs;
  TempDir m_State;
};

}  // namespace kolva::testing
