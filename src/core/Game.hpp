#pragma once

#include <cassert>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/EPrefab.hpp"
#include "core/EState.hpp"
#include "core/FiniteStateMachine.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/time/Clock.hpp"

namespace kolva {

class ARunner;
class AudioManager;
class GameData;
class GlobalTimer;
class Localization;
class PlatformManager;
class Player;
class PrefabDatabase;
class SettingsManager;
class Telemetry;
class UI;
class World;

/// The root of the running game, a component of the root scene object.
/// Exactly one is live (Instance()); every other part reaches the managers
/// through its static accessors, which are valid once start-up has run.
/// Enabling the component sets Instance and runs InitGame; each step it
/// ticks the top-level state machine, then the platform services.
///
/// The managers are components of the same root object, handed over at
/// construction; the root does not own them. It owns the GameData record,
/// the level cycle, the dictionary and the top-level state machine.
///
/// Every library of the game calls the accessors without linking the root's
/// behaviour (game/Game.cpp, kolva_game, above the world and the player):
/// they are inline here, except the three that return a class of a higher
/// layer (Player, World, Runner), each defined beside the class it returns.
class Game final : public Component {
 public:
  KOLVA_COMPONENT(Game, Component)

  /// Makes the top-level state of id `id` (with that id), or nullptr for an
  /// id it has no state for. The flow's states live above the root, so the
  /// program hands the root this instead of the root naming them.
  using StateFactory = std::function<std::unique_ptr<AState>(EState id)>;
  /// Loads a text resource by name (the dictionary); none when it is missing.
  using TextLoaderFunction = std::function<std::optional<std::string>(std::string_view name)>;

  /// What whoever assembles the scene hands the root.
  struct Setup {
    Handle<PlatformManager> Platform;
    Handle<SettingsManager> Settings;
    Handle<kolva::UI> UI;
    Handle<PrefabDatabase> Prefabs;
    Handle<kolva::Telemetry> Telemetry;
    Handle<kolva::GlobalTimer> GlobalTimer;
    Handle<AudioManager> Audio;
    /// The tuning record; its Worlds must not be empty.
    std::unique_ptr<kolva::GameData> GameData;
    /// World id of each level of a loop, in play order.
    std::vector<EPrefab> LevelCycle;
    /// Loads text resources by name (the dictionary).
    TextLoaderFunction TextLoader;
    /// Makes the four top-level states at every start-up.
    StateFactory MakeState;
    /// Width of the visible game area in world units.
    float TargetHorizontalViewingVolume = 21.7f;
  };

  explicit Game(Setup setup);
  ~Game() override;

  /// The live root, or nullptr before the root is enabled (and after it is
  /// destroyed).
  static Game* Instance() { return s_Instance; }

  // Accessors; each reads Instance() and may be called once start-up has
  // run. The managers are components of the root object and live as long as
  // it; hold a reference for the current call only.
  /// The platform services.
  static PlatformManager& Platform() { return Deref(Root().m_Platform.Get()); }
  /// The settings store.
  static SettingsManager& Settings() { return Deref(Root().m_Settings.Get()); }
  /// The UI root (panels, fades, borders).
  static kolva::UI& UI() { return Deref(Root().m_UI.Get()); }
  /// The registry of object templates and their live instances.
  static PrefabDatabase& Prefabs() { return Deref(Root().m_Prefabs.Get()); }
  /// Analytics events.
  static kolva::Telemetry& Telemetry() { return Deref(Root().m_Telemetry.Get()); }
  /// The tuning record, owned by the root.
  static kolva::GameData& GameData() { return Deref(Root().m_gameData.get()); }
  /// World id of each level of a loop, in play order; owned by the root.
  static const std::vector<EPrefab>& LevelCycle() { return Root().m_LevelCycle; }
  /// Length of the current level in seconds: the current world's record,
  /// taken when the world is made current (SwapWorld, TakeLevelLength).
  static float LevelLength() { return Root().m_LevelLength; }
  /// The dictionary, owned by the root; a second start-up replaces it, so
  /// keep it for the current call only (or see L10NShared).
  static Localization& L10N() { return Deref(Root().m_Localization.get()); }
  /// The dictionary as a shared owner, for observers that must notice when a
  /// second start-up replaces it (labels keep a weak reference).
  static std::shared_ptr<Localization> L10NShared() { return Root().m_Localization; }
  /// The clock of delayed and repeating events.
  static kolva::GlobalTimer& GlobalTimer() { return Deref(Root().m_globalTimer.Get()); }
  /// Sounds and music.
  static AudioManager& Audio() { return Deref(Root().m_Audio.Get()); }
  /// The steed: the Player component of the live PlayerObject instance,
  /// looked up at every call; nullptr while there is none. Valid for the
  /// current call only. Defined in player/Player.cpp.
  static kolva::Player* Player();
  /// The same steed as the world sees it (world/ARunner.hpp), for the layers
  /// below the player; nullptr while there is none. Defined in
  /// world/ARunner.cpp.
  static ARunner* Runner();
  /// The World component of the live instance of CurrentWorldPrefab, looked
  /// up at every call (so it follows SwapWorld); nullptr while there is none.
  /// Valid for the current call only. Defined in world/World.cpp.
  static kolva::World* World();
  /// Whether the game is paused (the time scale is then 0).
  static bool IsPaused() { return Root().m_IsPaused; }
  /// Sets the game clock's time scale to 0 (paused) or exactly 1, then the flag.
  static void SetIsPaused(bool paused) {
    Game& root = Root();
    root.m_Clock->SetTimeScale(paused ? 0.0f : 1.0f);
    root.m_IsPaused = paused;
  }

  /// Half of this is just outside the visible area (the title card uses it).
  float TargetHorizontalViewingVolume() const { return m_TargetHorizontalViewingVolume; }

  /// The start-up sequence: frame rate, pause, the managers in their fixed
  /// order, the level length, the top-level machine with its four states,
  /// then the splash state.
  void InitGame();
  /// Back to the title screen (the cheat panel uses it): the UI's fade image
  /// fades to black, then the title state is entered (at once without a UI).
  void ResetGame();
  /// Makes `worldId` the current world: deactivates the old world's object,
  /// instantiates the new one when it has no live instance, activates it.
  void SwapWorld(EPrefab worldId);
  /// Takes the level length from the current world's record (its level data
  /// as its last activation read it); nothing while there is no current
  /// world. SwapWorld does it; so does a new run, which makes world 1
  /// current without a swap, so that level 1 never keeps the length of the
  /// world an earlier run reached.
  void TakeLevelLength();

  /// The top-level state machine; created by InitGame. A second start-up
  /// replaces it: the machine it replaces stays alive (unreachable, never
  /// ticked) until the start-up after that, so callbacks still holding one
  /// of its states do not dangle; older ones are freed.
  std::unique_ptr<FiniteStateMachine> States;
  /// The world currently in play.
  EPrefab CurrentWorldPrefab = WORLD_PREFABS.front();

  /// Sets Instance to this root and runs InitGame (every time it is enabled).
  void OnEnable() override;
  /// Ticks the top-level machine, then the platform services.
  void Update() override;
  /// Clears Instance when it names this root.
  void OnDestroy() override;

 private:
  static Game& Root() {
    assert(s_Instance != nullptr && "Game accessors are valid once the root is enabled");
    return *s_Instance;
  }
  template <class T>
  static T& Deref(T* target) {
    assert(target != nullptr && "the game root was built without what this accessor returns");
    return *target;
  }
  void HandleStateChanged();

  static inline Game* s_Instance = nullptr;

  Handle<PlatformManager> m_Platform;
  Handle<SettingsManager> m_Settings;
  Handle<kolva::UI> m_UI;
  Handle<PrefabDatabase> m_Prefabs;
  Handle<kolva::Telemetry> m_Telemetry;
  std::unique_ptr<kolva::GameData> m_gameData;
  std::vector<EPrefab> m_LevelCycle;
  float m_LevelLength = 60.0f;
  bool m_IsPaused = false;
  std::shared_ptr<Localization> m_Localization;
  Handle<kolva::GlobalTimer> m_globalTimer;
  Handle<AudioManager> m_Audio;
  float m_TargetHorizontalViewingVolume = 21.7f;
  TextLoaderFunction m_TextLoader;
  StateFactory m_MakeState;
  /// The engine's clock, which pausing stops; set when the root is enabled.
  Clock* m_Clock = nullptr;
  /// The machine the last start-up replaced, kept alive with its states.
  std::unique_ptr<FiniteStateMachine> m_DroppedStates;
};

}  // namespace kolva
