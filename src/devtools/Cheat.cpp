/*
 * Carries out the developer panel's button commands and keeps its captions and picture in step
 * with the game. On waking, the panel hides itself, publishes itself through s_Instance and
 * CheatHooks, and adds a handler for each command under the name its buttons use. Static commands
 * look up the panel, world or steed at the moment of the press, so they cope with one that has
 * come or gone since. The flags stopScroll and stopSpawn are the panel's own record of the world:
 * FollowWorld corrects the first from the world, while the second is never read back. Sponge time,
 * invincibility and lastText are static and outlast the panel.
 */
#include "devtools/Cheat.hpp"

#include <string_view>

#include "core/FiniteStateMachine.hpp"
#include "core/Game.hpp"
#include "core/PrefabDatabase.hpp"
#include "flow/CheatHooks.hpp"
#include "flow/GameloopSubState.hpp"
#include "flow/GameplayState.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/ui/ButtonHandlers.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "player/Player.hpp"
#include "services/Localization.hpp"
#include "services/LocalizedLabel.hpp"
#include "services/audio/AudioManager.hpp"
#include "services/audio/ESound.hpp"
#include "ui/UI.hpp"
#include "world/World.hpp"

namespace kolva {

namespace {

// Kept by hand alongside AddHandlers: a command added there must be named here too, or
// HandlerNames does not report it. The numbered SetWorld handlers are left out of this list.
constexpr const char* HANDLERS[] = {
    "ToggleCheatMenu",      "ToggleStateOptions",  "ToggleSpawnOptions",  "ToggleWorldOptions",
    "Invincibility",        "ToggleInvincibility", "AddPoints",           "Kill",
    "ToggleScroll",         "ToggleSpawn",         "RefreshAll",          "Sponge",
    "ResetScreen",          "ResetGame",           "SetStateTitleScreen", "SetStateGameplay",
    "SetStateLeaderboards", "SpawnCarrot",         "SpawnApple",          "SpawnGryph",
    "SpawnRaven",           "SpawnFence"};

/// The current world while it is in play, or nullptr (before the game root
/// is up, before the first run has made the worlds, or while the current
/// world is put away, on the title screen).
World* CurrentWorld() {
  World* world = Game::Instance() != nullptr ? Game::World() : nullptr;
  return world != nullptr && world->IsActiveAndEnabled() ? world : nullptr;
}

void Toggle(GameObject* object) {
  if (object != nullptr) {
    object->SetActive(!object->IsActiveSelf());
  }
}

void Hide(GameObject* object) {
  if (object != nullptr) {
    object->SetActive(false);
  }
}

}  // namespace

std::span<const char* const> Cheat::HandlerNames() {
  return HANDLERS;
}

void Cheat::Register(ComponentRegistry& registry) {
  // The quoted keys are the field names a panel template has to use. The two sprites are kept as
  // names only, and ShowSteedPicture picks between them later.
  registry.Register<Cheat>("Cheat", [](Cheat& cheat, ComponentData& data) {
    data.GetObjectRef("stateOptions", cheat.stateOptions);
    data.GetObjectRef("spawnOptions", cheat.spawnOptions);
    data.GetObjectRef("worldOptions", cheat.worldOptions);
    data.GetObjectRef("upperBar", cheat.upperBar);
    // The card belongs to the UI; a panel template may name a label of its own.
    data.GetComponentRef("hoursLater", cheat.hoursLater, Presence::Optional);
    data.GetComponentRef("stopScrollButtonText", cheat.stopScrollButtonText);
    data.GetComponentRef("stopSpawnButtonText", cheat.stopSpawnButtonText);
    data.GetComponentRef("kolvaState", cheat.kolvaState);
    data.GetAssetName("mortalKolva", AssetKind::Sprite, cheat.mortalKolva);
    data.GetAssetName("immortalKolva", AssetKind::Sprite, cheat.immortalKolva);
  });
}

void Cheat::Awake() {
  GetGameObject().SetActive(false);
  s_Instance = this;
  // The flow asks the panel through these while it lives.
  CheatHooks::RefreshAll = &Cheat::RefreshAll;
  CheatHooks::UseSpongeTime = &Cheat::UseSpongeTime;
  if (auto* handlers = GetGameObject().GetComponent<ButtonHandlers>()) {
    AddHandlers(*handlers);
  } else {
    Log::Error("Cheat on '{0}': the panel has no ButtonHandlers; its buttons do nothing", GetGameObject().GetName());
  }
  // Invincibility is static and may already be on when a new panel wakes, so captions and picture
  // are set here instead of relying on what the template shows.
  ShowToggleCaptions();
  ShowSteedPicture();
}

void Cheat::OnEnable() {
  FollowWorld();
}

void Cheat::Update() {
  FollowWorld();
}

void Cheat::FollowWorld() {
  const World* world = CurrentWorld();
  // The two flags are opposites when they agree, so equal values mean the panel is out of date.
  // For example, stopScroll false with IsMoving false becomes stopScroll true, and the caption
  // changes to "Start\nScroll". Labels are written only on such a change, not every step. With no
  // world in play the toggle keeps its last value.
  if (world != nullptr && stopScroll == world->IsMoving) {
    stopScroll = !world->IsMoving;
    ShowToggleCaptions();
  }
}

void Cheat::OnDestroy() {
  // A panel destroyed after a newer one has woken must leave the newer one's instance and hooks
  // alone.
  if (s_Instance == this) {
    s_Instance = nullptr;
    CheatHooks::RefreshAll = nullptr;
    CheatHooks::UseSpongeTime = nullptr;
  }
}

void Cheat::AddHandlers(ButtonHandlers& handlers) {
  const Handle<Cheat> self(this);
  // The panel's own commands act on this panel while it lives.
  const auto bind = [self](void (Cheat::*command)()) {
    return [self, command]() {
      if (Cheat* cheat = self.Get()) {
        (cheat->*command)();
      }
    };
  };
  handlers.Add("ToggleCheatMenu", bind(&Cheat::ToggleCheatMenu));
  handlers.Add("ToggleStateOptions", bind(&Cheat::ToggleStateOptions));
  handlers.Add("ToggleSpawnOptions", bind(&Cheat::ToggleSpawnOptions));
  handlers.Add("ToggleWorldOptions", bind(&Cheat::ToggleWorldOptions));
  handlers.Add("ToggleInvincibility", bind(&Cheat::ToggleInvincibility));
  handlers.Add("Invincibility", &Cheat::Invincibility);
  handlers.Add("AddPoints", &Cheat::AddPoints);
  handlers.Add("Kill", &Cheat::Kill);
  handlers.Add("ToggleScroll", &Cheat::ToggleScroll);
  handlers.Add("ToggleSpawn", &Cheat::ToggleSpawn);
  handlers.Add("RefreshAll", &Cheat::RefreshAll);
  handlers.Add("Sponge", &Cheat::Sponge);
  handlers.Add("ResetScreen", &Cheat::ResetScreen);
  handlers.Add("ResetGame", &Cheat::ResetGame);
  handlers.Add("SetStateTitleScreen", &Cheat::SetStateTitleScreen);
  handlers.Add("SetStateGameplay", &Cheat::SetStateGameplay);
  handlers.Add("SetStateLeaderboards", &Cheat::SetStateLeaderboards);
  handlers.Add("SpawnCarrot", &Cheat::SpawnCarrot);
  handlers.Add("SpawnApple", &Cheat::SpawnApple);
  handlers.Add("SpawnGryph", &Cheat::SpawnGryph);
  handlers.Add("SpawnRaven", &Cheat::SpawnRaven);
  handlers.Add("SpawnFence", &Cheat::SpawnFence);
  // Each handler holds its own copy of the number, so "SetWorld3" calls SetWorld(3) however far
  // the loop has run on.
  for (int world = 1; world <= MAX_WORLD_BUTTON; ++world) {
    handlers.Add("SetWorld" + std::to_string(world), [self, world]() {
      if (Cheat* cheat = self.Get()) {
        cheat->SetWorld(world);
      }
    });
  }
}

// --- The bar and its groups ------------------------------------------------

void Cheat::ToggleCheatMenu() {
  Toggle(upperBar.Get());
}

void Cheat::ToggleStateOptions() {
  // Each of the three group commands flips its own group and hides the other two, so one group at
  // most is left open, and pressing the same button again closes it.
  Toggle(stateOptions.Get());
  Hide(worldOptions.Get());
  Hide(spawnOptions.Get());
}

void Cheat::ToggleSpawnOptions() {
  Hide(stateOptions.Get());
  Hide(worldOptions.Get());
  Toggle(spawnOptions.Get());
}

void Cheat::ToggleWorldOptions() {
  Toggle(worldOptions.Get());
  Hide(stateOptions.Get());
  Hide(spawnOptions.Get());
}

// --- The steed ---------------------------------------------------------------

void Cheat::Invincibility() {
  // With a panel the flip goes through the member command so that the picture changes as well;
  // without one only the flag changes.
  if (Cheat* cheat = Instance()) {
    cheat->ToggleInvincibility();
  } else {
    Player::invincibility = !Player::invincibility;
  }
}

void Cheat::ToggleInvincibility() {
  Player::invincibility = !Player::invincibility;
  ShowSteedPicture();
}

void Cheat::ShowSteedPicture() {
  if (Image* picture = kolvaState.Get()) {
    picture->SetSpriteName(Player::invincibility ? immortalKolva : mortalKolva);
  }
}

void Cheat::AddPoints() {
  if (Game::Instance() == nullptr) {
    return;
  }
  if (Player* player = Game::Player(); player != nullptr && !player->IsDead()) {
    player->GetPoints(ADD_POINTS, true);
  }
}

void Cheat::Kill() {
  if (Game::Instance() == nullptr) {
    return;
  }
  if (Player* player = Game::Player()) {
    // Neither IsDead nor the invincibility switch is asked here, unlike AddPoints, which skips a
    // dead steed. What a second death does is up to Player::Death.
    player->Death();
  }
}

// --- Scrolling and spawning ------------------------------------------------

void Cheat::SetCaption(Text* label, const char* caption) {
  if (label != nullptr) {
    label->SetText(caption);
  }
}

void Cheat::ShowToggleCaptions() {
  // A caption names what the next press will do, not the present state: a stopped scroll reads
  // "Start\nScroll".
  SetCaption(stopScrollButtonText.Get(), stopScroll ? START_SCROLL : STOP_SCROLL);
  SetCaption(stopSpawnButtonText.Get(), stopSpawn ? START_SPAWN : STOP_SPAWN);
}

void Cheat::ToggleScroll() {
  Cheat* cheat = Instance();
  World* world = CurrentWorld();
  if (cheat == nullptr || world == nullptr) {
    return;
  }
  // The panel's flag and the world's are both flipped rather than set, so they end up opposite
  // only if they were opposite before the press. FollowWorld sees to that while the panel is
  // shown.
  cheat->stopScroll = !cheat->stopScroll;
  cheat->ShowToggleCaptions();
  world->IsMoving = !world->IsMoving;
  // Stopping the scrolling stops the spawning; restarting it restarts it.
  if (cheat->stopSpawn != cheat->stopScroll) {
    // Toggling only on a difference keeps a spawn stop made by hand. If spawning was already
    // stopped when the scroll stops, both flags are true and nothing is called; a blind toggle
    // would start it again.
    ToggleSpawn();
  }
}

void Cheat::ToggleSpawn() {
  Cheat* cheat = Instance();
  World* world = CurrentWorld();
  if (cheat == nullptr || world == nullptr) {
    return;
  }
  // The panel's flag alone decides the direction, as the world is not asked whether it is
  // spawning. It has to be read before it is flipped below.
  if (cheat->stopSpawn) {
    world->StartSpawning();
  } else {
    world->StopSpawning();
  }
  cheat->stopSpawn = !cheat->stopSpawn;
  cheat->ShowToggleCaptions();
}

void Cheat::RefreshAll() {
  Cheat* cheat = Instance();
  if (cheat == nullptr) {
    return;
  }
  const World* world = CurrentWorld();
  // Only flags and captions change here; the world itself is neither started nor stopped. Without
  // a world the scroll counts as stopped.
  cheat->stopScroll = world == nullptr || !world->IsMoving;
  cheat->stopSpawn = false;
  cheat->ShowToggleCaptions();
}

// --- Sponge time -------------------------------------------------------------

Text* Cheat::HoursLaterText() {
  if (Text* own = hoursLater.Get()) {
    return own;
  }
  if (Game::Instance() == nullptr) {
    return nullptr;
  }
  GameObject* card = Game::UI().GetHoursLaterPanel();
  Text* caption = card != nullptr ? card->GetComponentInChildren<Text>(true) : nullptr;
  // Remembering the label lets later calls return at the top. Should the handle come back empty,
  // the search runs again.
  hoursLater = Handle<Text>(caption);
  return caption;
}

void Cheat::SetHoursLater(const std::string* text) {
  Text* label = HoursLaterText();
  if (label == nullptr) {
    return;
  }
  if (text != nullptr) {
    label->SetText(*text);
    return;
  }
  // The card's usual caption is the dictionary's, in the player's language
  // (its label may not have woken yet: the card is shown for the first time
  // by the first level transition).
  const auto* localized = label->GetGameObject().GetComponent<LocalizedLabel>();
  if (localized != nullptr && !localized->GetKey().empty() && Game::Instance() != nullptr) {
    label->SetText(Game::L10N().GetText(localized->GetKey()));
  } else {
    label->SetText(HOURS_LATER);
  }
}

void Cheat::ResetSwitches() {
  spongeTime = false;
  lastText = 0;
  Player::invincibility = false;
  // Cleared without checking for a live panel. One still alive would stay cut off, since in this
  // class only Awake sets the instance and hooks.
  s_Instance = nullptr;
  CheatHooks::RefreshAll = nullptr;
  CheatHooks::UseSpongeTime = nullptr;
}

void Cheat::Sponge() {
  spongeTime = !spongeTime;
  // Switching on leaves the card as it is until UseSpongeTime next runs; only switching off has a
  // caption to restore.
  if (!spongeTime) {
    if (Cheat* cheat = Instance()) {
      cheat->SetHoursLater(nullptr);
    }
  }
}

bool Cheat::UseSpongeTime() {
  if (!spongeTime || Game::Instance() == nullptr) {
    return false;
  }
  Random& random = Game::Instance()->GetEngine().GetRandom();
  // The upper bound is exclusive, so this gives 0, 1 or 2. After caption 0 a second 0 is drawn
  // again from 1 and 2, which makes those two equally likely; they may repeat themselves. The
  // draws come from the engine's own Random, so sponge time uses up numbers from that sequence.
  int a = random.Range(0, 3);
  if (a == 0 && lastText == 0) {
    a = random.Range(1, 3);
  }
  // Words are split at every space (empty ones kept); a word may hold a line
  // feed of its own, which stays. Each later word follows a line feed with a
  // chance of 1 in 3, else a space.
  const std::string_view source = spongeText[static_cast<std::size_t>(a)];
  std::string caption;
  // Each space is replaced by exactly one character, so the result is as long as the source.
  caption.reserve(source.size());
  std::size_t start = 0;
  bool first = true;
  while (true) {
    const std::size_t space = source.find(' ', start);
    const std::string_view word = source.substr(start, space == std::string_view::npos ? source.npos : space - start);
    if (!first) {
      // Caption 1 splits into "a", "few\nmoments" and "later", which takes two draws. Draws of 2
      // and then 0 give "a few\nmoments\nlater".
      caption.push_back(random.Range(0, 3) == 0 ? '\n' : ' ');
    }
    caption.append(word);
    first = false;
    if (space == std::string_view::npos) {
      break;
    }
    start = space + 1;
  }
  if (Cheat* cheat = Instance()) {
    cheat->SetHoursLater(&caption);
  } else if (GameObject* card = Game::UI().GetHoursLaterPanel()) {
    if (Text* label = card->GetComponentInChildren<Text>(true)) {
      label->SetText(caption);
    }
  }
  // The voice lines must stay consecutive in ESound and in the order of spongeText, because the
  // caption's index is added to the first one.
  Game::Audio().PlaySound(static_cast<ESound>(static_cast<int>(ESound::VO_Eternity) + a));
  lastText = a;
  return true;
}

// --- The clock and the states ----------------------------------------------

void Cheat::ResetScreen() {
  if (Game::Instance() == nullptr) {
    return;
  }
  Clock& clock = Game::Instance()->GetEngine().GetClock();
  // The earlier scale is not remembered: 0.5 goes to 0, and the next press gives 1.
  clock.SetTimeScale(clock.GetTimeScale() > 0.0f ? 0.0f : 1.0f);
}

void Cheat::ResetGame() {
  if (Game* root = Game::Instance()) {
    root->ResetGame();
  }
}

void Cheat::SetStateTitleScreen() {
  if (Cheat* cheat = Instance()) {
    cheat->SetState(EState::TitleScreen);
  }
}

void Cheat::SetStateGameplay() {
  if (Cheat* cheat = Instance()) {
    cheat->SetState(EState::Gameplay);
  }
}

void Cheat::SetStateLeaderboards() {
  if (Cheat* cheat = Instance()) {
    cheat->SetState(EState::Leaderboards);
  }
}

void Cheat::SetState(EState state) {
  Game* root = Game::Instance();
  if (root == nullptr || root->States == nullptr) {
    return;
  }
  // Done before the transition, because afterwards CurrentWorld may give a different world or
  // none, and the old one would keep its objects and spawning.
  if (World* world = CurrentWorld()) {
    world->StopSpawning();
    world->RefreshObjects();
  }
  root->States->TransitionTo(state);
  stopSpawn = false;
  // Set without asking the world; if it is not moving, FollowWorld corrects the scroll toggle on
  // the panel's next update.
  stopScroll = false;
  ShowToggleCaptions();
}

void Cheat::SetWorld(int worldId) {
  Game* root = Game::Instance();
  AState* current = root != nullptr && root->States != nullptr ? root->States->CurrentState() : nullptr;
  if (current == nullptr) {
    Log::Info("[CHEAT] SetWorld {0}: no state runs", worldId);
    return;
  }
  Log::Info("[CHEAT] SetWorld {0} in {1}State", worldId, ToString(static_cast<EState>(current->StateId())));
  if (dynamic_cast<GameplayState*>(current) == nullptr || current->SubStates() == nullptr) {
    return;
  }
  // A level can be forced only from the game loop, so another sub-state, or none, fails the cast
  // and the press ends with the log line. The number is passed on unchecked; the buttons supply 1
  // to 9.
  if (auto* loop = dynamic_cast<GameloopSubState*>(current->SubStates()->CurrentState())) {
    loop->ForceLevelChange(worldId);
  }
}

// --- Single spawns -----------------------------------------------------------

void Cheat::SpawnCarrot() {
  // The single spawns do not look at stopSpawn, so they can place one object while the routines
  // are stopped.
  if (World* world = CurrentWorld()) {
    world->SpawnPowerup();
  }
}

void Cheat::SpawnApple() {
  if (World* world = CurrentWorld()) {
    world->SpawnPickup();
  }
}

void Cheat::SpawnGryph() {
  if (World* world = CurrentWorld()) {
    world->SpawnGryph();
  }
}

void Cheat::SpawnRaven() {
  if (World* world = CurrentWorld()) {
    world->SpawnRaven();
  }
}

void Cheat::SpawnFence() {
  if (World* world = CurrentWorld()) {
    world->SpawnObstacle();
  }
}

}  // namespace kolva
