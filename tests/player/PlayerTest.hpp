#pragma once

#include <string>
#include <vector>

#include "platform/input/Key.hpp"
#include "platform/math/Vec2.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"
#include "services/audio/ESound.hpp"
#include "support/EngineFixture.hpp"
#include "testkit/TempDir.hpp"

namespace kolva {
class Player;
class World;
}  // namespace kolva

namespace kolva::testing {

/// The game as the program builds it from the shipped data (templates,
/// records, sprites, animators, physics), without top-level states: world 1
/// of level 1 shown but standing still, and the steed made from its template
/// and started with Init on the world's ground. What the steed raises is
/// recorded.
class PlayerTest : public EngineFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  Player& Steed() { return *m_Player; }
  World& CurrentWorld();

  /// A primary-pointer press on the world (away from any UI), latched by the
  /// next step; the step runs.
  void Tap();
  /// Runs steps until the steed is back on the ground (at most `maxSteps`).
  bool RunUntilLanded(int maxSteps = 600);
  /// Runs steps until its jump has peaked (vertical velocity no longer up).
  bool RunUntilFalling(int maxSteps = 600);
  /// An instance of the shipped template `name` (a pickup or obstacle),
  /// shown with its origin at `at`.
  GameObject& Place(const std::string& name, Vec2 at);
  /// Whether a variant of `sound` is playing now.
  bool Playing(ESound sound) const;
  /// Stops every sound, so that the next ones can be told apart.
  void Hush();
  float SteedY() const;
  float SteedVelocityY() const;
  /// The world's ground collider object.
  GameObject& Ground();

  /// What the steed raised since SetUp (or the last clear).
  std::vector<int> scores;
  std::vector<int> popups;
  std::vector<float> fills;
  int deaths = 0;

 private:
  ComponentRegistry m_Registry;
  TemplateLibrary m_Library{m_Registry};
  TempDir m_Prefs;
  TempDir m_State;
  Player* m_Player = nullptr;
};

}  // namespace kolva::testing
