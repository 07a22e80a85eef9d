#pragma once

#include <array>
#include <span>
#include <string>

#include "core/EState.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Handle.hpp"

namespace kolva {

class ButtonHandlers;
class ComponentRegistry;
class GameObject;
class Image;
class Text;
class World;

/// The developer panel: a bar of buttons that makes the steed invincible,
/// kills it, stops and starts the world's scrolling and spawning, spawns
/// single objects, switches top-level states and levels, freezes the game
/// clock and switches the joke captions of the hours-later card (sponge
/// time). It exists only in a developer run (see DeveloperTools), which
/// shows and hides it with F1 or the pad's Back button.
///
/// Its buttons are bound by template data: each names one of the handlers
/// this component adds to the ButtonHandlers on its object (HANDLER_NAMES,
/// plus "SetWorld1" … "SetWorld9" for SetWorld). The static commands work
/// whether or not the panel is shown, and with no panel at all they change
/// the static switches only. While the panel lives, the game flow reaches
/// RefreshAll and UseSpongeTime through CheatHooks (set when it wakes). Every command that acts on the current world or
/// steed does nothing while there is none.
///
/// The three switches the game itself reads are static and last for the
/// whole run of the program: Player::invincibility, spongeTime and lastText.
class Cheat final : public Component {
 public:
  KOLVA_COMPONENT(Cheat, Component)

  /// The alternative captions of the hours-later card, in order; the voice
  /// line of caption i is ESound 100 + i.
  static constexpr std::array<const char*, 3> spongeText = {"One Ethernity\nLater", "a few\nmoments later",
                                                            "Two hours\nlater"};
  /// The card's caption when sponge time is off (and no dictionary says it
  /// in the player's language).
  static constexpr const char* HOURS_LATER = "Hours later...";
  /// Captions of the two toggles, stopped and running.
  static constexpr const char* START_SCROLL = "Start\nScroll";
  static constexpr const char* STOP_SCROLL = "Stop\nScroll";
  static constexpr const char* START_SPAWN = "Start\nSpawn";
  static constexpr const char* STOP_SPAWN = "Stop\nSpawn";
  /// SetWorld handlers are "SetWorld1" … "SetWorld<MAX_WORLD_BUTTON>".
  static constexpr int MAX_WORLD_BUTTON = 9;
  /// Points the "+Points" button adds.
  static constexpr int ADD_POINTS = 100;

  /// The live panel, set when it wakes; nullptr without one.
  static Cheat* Instance() { return s_Instance; }

  // --- The static switches ---------------------------------------------

  /// The joke-card switch (false at start).
  static inline bool spongeTime = false;
  /// Index of the caption used last (0 at start).
  static inline int lastText = 0;
  /// Puts every switch back as the program starts it: spongeTime, lastText,
  /// Player::invincibility, and Instance with the flow's CheatHooks. They
  /// last for the whole run of the program by design; a program that plays
  /// many games in turn (the tests) calls this between them, when no panel
  /// lives.
  static void ResetSwitches();

  // --- Commands (static ones reach Instance() where they need the panel) --

  void ToggleCheatMenu();
  void ToggleStateOptions();
  void ToggleSpawnOptions();
  void ToggleWorldOptions();
  static void Invincibility();
  /// Flips Player::invincibility and shows the matching steed picture.
  void ToggleInvincibility();
  /// Adds ADD_POINTS to the run's score, with the points popup, while a
  /// steed is in play; nothing otherwise.
  static void AddPoints();
  /// The steed dies (Player::Death).
  static void Kill();
  /// Stops or restarts the world's scrolling; the spawning follows it.
  static void ToggleScroll();
  /// Stops or restarts the world's spawn routines.
  static void ToggleSpawn();
  /// Brings both toggles in line with the current world: scroll stopped
  /// when it is not moving, spawning running.
  static void RefreshAll();
  /// Flips spongeTime; switched off, the card reads its usual caption again.
  static void Sponge();
  /// The hours-later card's hook: with sponge time on, shows a random joke
  /// caption (never caption 0 twice in a row, nor first) with random line
  /// breaks between its words, plays its voice line and returns true (the
  /// card then stays longer); otherwise returns false and changes nothing.
  static bool UseSpongeTime();
  /// Game time scale: 0 when it is above 0, else 1.
  static void ResetScreen();
  /// Game::ResetGame: fade out, then the title screen.
  static void ResetGame();
  static void SetStateTitleScreen();
  static void SetStateGameplay();
  static void SetStateLeaderboards();
  /// Stops the world's spawning, takes its objects out of play, moves the
  /// top-level machine to `state` and puts both toggles to running.
  void SetState(EState state);
  /// In the game loop of a run, plays level `worldId` (counting from 1)
  /// next, through the level transition; elsewhere only logs the state.
  void SetWorld(int worldId);
  static void SpawnCarrot();
  static void SpawnApple();
  static void SpawnGryph();
  static void SpawnRaven();
  static void SpawnFence();

  // --- What the panel shows (tests) --------------------------------------

  bool IsScrollStopped() const { return stopScroll; }
  bool IsSpawnStopped() const { return stopSpawn; }
  /// The handler names of the commands, as buttons write them.
  static std::span<const char* const> HandlerNames();

  /// Hides the panel, sets Instance, adds the handlers to the ButtonHandlers
  /// on this object (an error line when there is none).
  void Awake() override;
  /// Clears Instance when it names this panel.
  void OnDestroy() override;
  /// The scroll toggle follows the world: a run starts its world moving
  /// after the steed has run in, well after RefreshAll, and a level
  /// transition stops it; shown, the caption always says what pressing does.
  void OnEnable() override;
  void Update() override;

  /// Registers "Cheat" (its fields as the members below are named).
  static void Register(ComponentRegistry& registry);

 private:
  void AddHandlers(ButtonHandlers& handlers);
  /// Shows `caption` on `label` (nothing without one).
  static void SetCaption(Text* label, const char* caption);
  void ShowToggleCaptions();
  /// stopScroll (and the caption) as the current world moves now.
  void FollowWorld();
  /// The card's caption label: the authored one, else the Text under the
  /// UI's hours-later card.
  Text* HoursLaterText();
  /// Shows `text` on the card (none: its usual caption again).
  void SetHoursLater(const std::string* text);
  void ShowSteedPicture();

  static inline Cheat* s_Instance = nullptr;

  // Authored on the panel's template.
  Handle<GameObject> stateOptions;
  Handle<GameObject> spawnOptions;
  Handle<GameObject> worldOptions;
  Handle<GameObject> upperBar;
  Handle<Text> hoursLater;
  Handle<Text> stopScrollButtonText;
  Handle<Text> stopSpawnButtonText;
  Handle<Image> kolvaState;
  std::string mortalKolva;
  std::string immortalKolva;

  // What the panel has done to the current world.
  bool stopScroll = false;
  bool stopSpawn = false;
};

}  // namespace kolva
