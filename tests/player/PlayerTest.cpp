/*
 * Brings up the whole game world on a headless engine so that a test starts with the steed
 * standing on the ground of world 1. Setup runs as a pipeline: engine systems, component
 * registration, templates, game data, the game root, then the world and the steed taken from it.
 * One report gathers the loading problems and is printed by whichever check fails. The helpers
 * then drive the steed through queued input and engine steps, and read it back through its body,
 * the world and the audio objects.
 */
#include "PlayerTest.hpp"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "core/Game.hpp"
#include "core/PrefabDatabase.hpp"
#include "daynight/DayNightComponents.hpp"
#include "devtools/Cheat.hpp"
#include "game/GameRootBuilder.hpp"
#include "game/GameRootData.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/physics/PhysicsComponents.hpp"
#include "platform/physics/PhysicsSettings.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/RenderComponents.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/UiComponents.hpp"
#include "platform/ui/UiSystem.hpp"
#include "player/Player.hpp"
#include "player/PlayerComponents.hpp"
#include "services/ServicesComponents.hpp"
#include "services/audio/AudioDatabaseLoader.hpp"
#include "services/audio/AudioManager.hpp"
#include "ui/UIComponents.hpp"
#include "world/GameData.hpp"
#include "world/World.hpp"
#include "world/WorldComponents.hpp"

namespace kolva::testing {

namespace {

/// The shipped templates the steed's tests build from: the UI root, the
/// steed and its ghost, the worlds and what they spawn, the day-night
/// objects.
constexpr const char* TEMPLATES[] = {"UI",
                                     "PlayerObject",
                                     "PlayerGhostObject",
                                     "World1",
                                     "World2",
                                     "World3",
                                     "World4",
                                     "World5",
                                     "Apple",
                                     "Carrot",
                                     "Fence",
                                     "FenceDouble",
                                     "FenceTall",
                                     "FenceTallDouble",
                                     "Pit",
                                     "Manticore",
                                     "Raven",
                                     "Prop",
                                     "DayNightObjects"};

}  // namespace

void PlayerTest::SetUp() {
  Engine& engine = GetEngine();
  // The data directory is joined to file names as adjacent string literals further down, so the
  // macro must expand to a literal.
  engine.AddSystem(std::make_unique<RenderSystem>(), StepPhase::None).LoadData(KOLVA_TEST_DATA_DIR);
  UiSystem::Install(engine, "").SetScreenSize({1280.0f, 720.0f});
  DataReport report;
  const PhysicsSettings physics = PhysicsSettings::Load(KOLVA_TEST_DATA_DIR "/physics.json", report);
  engine.AddSystem(std::make_unique<PhysicsWorld>(physics.GetGravity()), StepPhase::Physics);
  engine.AddSystem(std::make_unique<TweenManager>(), StepPhase::Animation);
  engine.AddSystem(AudioSystem::CreateOffline(), StepPhase::EndOfStep);
  // The library reads its component types from this registry, so the registrations come before the
  // templates that use them.
  RegisterPhysicsComponents(m_Registry);
  RegisterRenderComponents(m_Registry);
  RegisterUiComponents(m_Registry);
  RegisterServicesComponents(m_Registry);
  RegisterGameUiComponents(m_Registry);
  RegisterDayNightComponents(m_Registry);
  RegisterWorldComponents(m_Registry);
  RegisterPlayerComponents(m_Registry);
  // A file that cannot be opened reaches the library as empty text; nothing throws here.
  for (const char* name : TEMPLATES) {
    std::ifstream in(std::string(KOLVA_TEST_DATA_DIR "/templates/") + name + ".json");
    std::stringstream text;
    text << in.rdbuf();
    m_Library.AddFromText(name, text.str(), std::string(name) + ".json", report);
  }
  // The other rows of the prefab table (the title's and results' scenery)
  // get empty stand-ins: the steed's tests never make them.
  GameRootData rows;
  // This first load only supplies the names of the prefab rows. It runs without the library, so
  // its findings go to a report of their own and stay out of the one the checks print.
  DataReport unchecked;
  GameRootData::Load(KOLVA_TEST_DATA_DIR, rows, unchecked);
  for (const PrefabDatabaseEntry& row : rows.Prefabs) {
    if (m_Library.Find(row.PrefabObject) == nullptr) {
      m_Library.AddFromText(row.PrefabObject, "{}", row.PrefabObject + ".json", report);
    }
  }
  ASSERT_TRUE(m_Library.CheckAll(report)) << report.ToString();

  // The second load is given the library, now that a template exists for every row's name.
  GameRootData root;
  ASSERT_TRUE(GameRootData::Load(KOLVA_TEST_DATA_DIR, root, report, &m_Library)) << report.ToString();
  // The state factory returns null for every state, so no top-level state drives the game.
  GameRootBuilder::Build(
      GetScene(), std::move(root),
      {KOLVA_TEST_DATA_DIR, m_Prefs.Path(), m_State.Path(), AudioDatabaseLoader::DefaultAudioDir()},
      [](EState) { return std::unique_ptr<AState>(); }, &m_Library);
  // The level is chosen before the world is swapped in.
  Game::GameData().SetDataForLevel(1, 1);
  Game::Instance()->SwapWorld(EPrefab::World1Object);
  ASSERT_NE(Game::World(), nullptr);

  GameObject* steed = Game::Prefabs().TryGetInstance(EPrefab::PlayerObject);
  ASSERT_NE(steed, nullptr);
  m_Player = steed->GetComponent<Player>();
  ASSERT_NE(m_Player, nullptr);
  // Subscribed before the first steps and before Init, so whatever those raise is recorded too. A
  // test that compares exact lists clears them first.
  m_Player->OnScoreChange.SubscribeFunction([this](int points) { scores.push_back(points); });
  m_Player->OnShowPointPopup.SubscribeFunction([this](int points) { popups.push_back(points); });
  m_Player->OnCooldownBarFill.SubscribeFunction([this](float fill) { fills.push_back(fill); });
  m_Player->OnDeath.SubscribeFunction([this] { ++deaths; });
  RunSteps(2);  // the steed settles on the ground
  m_Player->Init();
  RunSteps(2);
}

// The cheat switches are static and would carry over into the next test; they are reset once the
// engine is down.
void PlayerTest::TearDown() {
  EngineFixture::TearDown();
  Cheat::ResetSwitches();
}

// Looked up on each call, so it follows a swap to another world.
World& PlayerTest::CurrentWorld() {
  return *Game::World();
}

// Press and release are queued together and latched by one step. The jump itself is served a step
// later, so three taps in a row leave the third request waiting for one more step.
void PlayerTest::Tap() {
  // Bottom right of the output: no UI is there.
  GetEngine().GetInput().QueuePointerDown({1200.0f, 700.0f});
  GetEngine().GetInput().QueuePointerUp({1200.0f, 700.0f});
  RunSteps(1);
}

// Run the step that serves a tap first, since until then the steed still stands. A dead steed also
// reports itself grounded, even in the air.
bool PlayerTest::RunUntilLanded(int maxSteps) {
  return RunUntil([this] { return m_Player->IsGrounded(); }, maxSteps);
}

// Zero velocity counts as falling, so a steed at rest meets the condition as well.
bool PlayerTest::RunUntilFalling(int maxSteps) {
  return RunUntil([this] { return SteedVelocityY() <= 0.0f; }, maxSteps);
}

// The object is moved before it is activated, so it does not become active at the template's own
// position. Contacts with it need further steps.
GameObject& PlayerTest::Place(const std::string& name, Vec2 at) {
  GameObject* object = m_Library.Instantiate(name, GetScene());
  EXPECT_NE(object, nullptr) << name;
  object->GetTransform().SetPosition(at);
  object->SetActive(true);
  return *object;
}

// Matches children by name: the sound's name, a space, then the variant. The space stops a sound
// from matching a longer name that begins the same way.
bool PlayerTest::Playing(ESound sound) const {
  const std::string prefix = std::string(ToString(sound)) + " ";
  const GameObject& audio = Game::Audio().GetGameObject();
  for (const GameObject* child : audio.GetChildren()) {
    // With a start position of 0, rfind tests only the beginning of the name.
    if (child->GetName().rfind(prefix, 0) != 0) {
      continue;
    }
    const AudioSource* source = child->GetComponent<AudioSource>();
    // A silent variant does not settle the answer, as another one may be playing.
    if (source != nullptr && source->IsPlaying()) {
      return true;
    }
  }
  return false;
}

void PlayerTest::Hush() {
  for (const GameObject* child : Game::Audio().GetGameObject().GetChildren()) {
    if (AudioSource* source = child->GetComponent<AudioSource>()) {
      source->Stop();
    }
  }
}

float PlayerTest::SteedY() const {
  return m_Player->GetTransform().GetPosition().y;
}

float PlayerTest::SteedVelocityY() const {
  return m_Player->m_Rigidbody->GetVelocity().y;
}

// Searches the current world on each call, and finds the ground even after a test has deactivated
// it, so the same call can bring it back.
GameObject& PlayerTest::Ground() {
  GameObject* ground = CurrentWorld().GetGameObject().FindChild("Ground");
  EXPECT_NE(ground, nullptr);
  return *ground;
}

}  // namespace kolva::testing
