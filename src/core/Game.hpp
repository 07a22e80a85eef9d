#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/EPrefab.hpp"
#include "core/EState.hpp"
#include "core/FiniteStateMachine.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Handle.hpp"
#include "services/Localization.hpp"

namespace kolva {

class AudioManager;
class GameData;
class GlobalTimer;
class PlatformManager;
class PrefabDatabase;
class SettingsManager;
class Telemetry;

/// The root of the running game, a component of the root scene object.
/// Exactly one is live (Instance()); every other part reaches the managers
/// through its static accessors, which are valid once start-up has run.
/// Enabling the component sets Instance and runs InitGame; each step it
/// ticks the top-level state machine, then the platform services.
///
/// The managers are components of the same root object, handed over at
/// construction; the root does not own them. It owns the GameData record,
/// the level cycle, the dictionary and the top-level state machine.
class Game final : public Component {
 public:
  KOLVA_COMPONENT(Game, Component)

  /// What whoever assembles the scene hands the root.
  struct Setup {
    Handle<PlatformManager> Platform;
    Handle<SettingsManager> Settings;
    Handle<kolva::Telemetry> Telemetry;
    Handle<kolva::GlobalTimer> GlobalTimer;
    Handle<PrefabDatabase> Prefabs;
    Handle<AudioManager> Audio;
    /// The tuning record; its Worlds must not be empty.
    std::unique_ptr<kolva::GameData> GameData;
    /// World id of each level of a loop, in play order.
    std::vector<EPrefab> LevelCycle;
    /// Loads text resources by name (the dictionary).
    Localization::TextLoader TextLoader;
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
  static PlatformManager& Platform();
  /// The settings store.
  static SettingsManager& Settings();
  /// The registry of object templates and their live instances.
  static PrefabDatabase& Prefabs();
  /// Analytics events.
  static kolva::Telemetry& Telemetry();
  /// The tuning record, owned by the root.
  static kolva::GameData& GameData();
  /// World id of each level of a loop, in play order; owned by the root.
  static const std::vector<EPrefab>& LevelCycle();
  /// Length of the current level in seconds.
  static float LevelLength();
  /// The dictionary, owned by the root; a second start-up replaces it, so
  /// keep it for the current call only (or see L10NShared).
  static Localization& L10N();
  /// The dictionary as a shared owner, for observers that must notice when a
  /// second start-up replaces it (labels keep a weak reference).
  static std::shared_ptr<Localization> L10NShared();
  /// The clock of delayed and repeating events.
  static kolva::GlobalTimer& GlobalTimer();
  /// Sounds and music.
  static AudioManager& Audio();
  /// Whether the game is paused (the time scale is then 0).
  static bool IsPaused();
  /// Sets the game clock's time scale to 0 (paused) or exactly 1, then the flag.
  static void SetIsPaused(bool paused);

  /// Half of this is just outside the visible area (the title card uses it).
  float TargetHorizontalViewingVolume() const { return m_TargetHorizontalViewingVolume; }

  /// The start-up sequence: frame rate, pause, the managers in their fixed
  /// order, the level length, the top-level machine with its four states,
  /// then the splash state.
  void InitGame();
  /// Back to the title screen (the cheat panel uses it).
  void ResetGame();
  /// Makes `worldId` the current world: deactivates the old world's object,
  /// instantiates the new one when it has no live instance, activates it.
  void SwapWorld(EPrefab worldId);

  /// The top-level state machine; created by InitGame. A second start-up
  /// replaces it; the old machine and its states stay alive (unreachable,
  /// never ticked) until the root goes, so callbacks still holding one of
  /// its states do not dangle.
  std::unique_ptr<FiniteStateMachine> States;
  /// The world currently in play.
  EPrefab CurrentWorldPrefab = EPrefab::World1Object;

  /// Sets Instance to this root and runs InitGame (every time it is enabled).
  void OnEnable() override;
  /// Ticks the top-level machine, then the platform services.
  void Update() override;
  /// Clears Instance when it names this root.
  void OnDestroy() override;

 private:
  static Game& Root();
  void HandleStateChanged();

  static Game* s_Instance;

  Handle<PlatformManager> m_Platform;
  Handle<SettingsManager> m_Settings;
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
  Localization::TextLoader m_TextLoader;
  /// Machines replaced by a later start-up, kept alive with their states.
  std::vector<std::unique_ptr<FiniteStateMachine>> m_DroppedStates;
};

}  // namespace kolva
