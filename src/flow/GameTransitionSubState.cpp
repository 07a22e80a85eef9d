/*
 * Carries a run from one level to the next. HandleEnter stops the world and starts the run-out
 * sequence, whose callback wipes the screen; the end of the wipe starts a coroutine on the HUD
 * panel, which swaps the world under cover and wipes back in to the game loop. These steps finish
 * later than the calls that start them, so they share a visit counter, and each delayed step
 * compares its own copy before acting.
 */
#include "flow/GameTransitionSubState.hpp"

#include <vector>

#include "core/EGameState.hpp"
#include "core/Game.hpp"
#include "core/PrefabDatabase.hpp"
#include "daynight/SunMoonController.hpp"
#include "flow/CheatHooks.hpp"
#include "flow/GameplayState.hpp"
#include "flow/WorldRasters.hpp"
#include "hud/UIGameplayPanel.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/render/Animator.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/tween/TweenManager.hpp"
#include "player/Player.hpp"
#include "services/Telemetry.hpp"
#include "services/audio/AudioManager.hpp"
#include "ui/UI.hpp"
#include "world/GameData.hpp"
#include "world/World.hpp"

namespace kolva {

void GameTransitionSubState::HandleEnter(AState* /*prevState*/) {
  ++m_Visit;
  // Made ahead from the level's last seconds on (GameloopSubState); here too
  // for a level ended early (a world chosen from the developer panel).
  WorldRasters::Hold(WorldRasters::NEXT, WorldRasters::NextWorld(m_ParentState->Level()));
  if (World* world = Game::World()) {
    world->IsMoving = false;
  }
  PlayTransitionSequence();
}

// Raising the counter here too makes pending callbacks stale at once: one made on visit 1 finds 2
// after the leave and returns.
void GameTransitionSubState::HandleLeave(AState* /*nextState*/) {
  ++m_Visit;
  if (m_RiderOut) {
    // Left before the card's end (the run was abandoned): the rider and the
    // card go now.
    m_RiderOut = false;
    Game::Prefabs().DestroyInstance(EPrefab::VarrekObject);
    Game::UI().SetHoursLaterVisible(false);
  }
}

void GameTransitionSubState::PlayTransitionSequence() {
  m_TransitionSequence.Kill();
  GameObject* rider = Game::Prefabs().InstantiatePrefab(EPrefab::VarrekObject, nullptr);
  // Stays true until the coroutine has taken the rider down, which tells HandleLeave whether there
  // is anything to clear.
  m_RiderOut = rider != nullptr;
  if (rider != nullptr) {
    Transform& transform = rider->GetTransform();
    transform.SetPosition({RIDER_START_X, transform.GetPosition().y});
    // A rider drawn without an animation has no bool to set.
    if (Animator* animator = rider->GetComponentInChildren<Animator>();
        animator != nullptr && animator->GetController() != nullptr) {
      animator->SetBool(IS_RUNNING, true);
    }
  }

  // Copied by value, so the lambdas below keep this transition's number while m_Visit moves on.
  const int visit = m_Visit;
  auto wipeOut = [this, visit]() {
    if (visit != m_Visit) {
      return;
    }
    Game::Audio().StopMusic(MUSIC_FADE_SECONDS);
    Game::UI().WipeOut([this, visit]() {
      if (visit == m_Visit) {
        HandleTransitionEnded();
      }
    });
  };
  Player* steed = Game::Player();
  TweenManager* tweens = Game::Instance()->GetEngine().FindSystem<TweenManager>();
  if (tweens != nullptr) {
    m_TransitionSequence = tweens->CreateSequence();
    if (steed != nullptr) {
      m_TransitionSequence.Insert(
          0.0f,
          tweens->MoveX(steed->GetGameObject().GetTransform(), RUN_OUT_X, STEED_RUN_OUT_SECONDS).SetEase(Ease::Linear));
    }
    if (rider != nullptr) {
      m_TransitionSequence.Insert(
          0.0f, tweens->MoveX(rider->GetTransform(), RUN_OUT_X, RIDER_RUN_OUT_SECONDS).SetEase(Ease::Linear));
    }
    // At 0.3 s both runners are still moving (the steed until 0.77 s, the rider until 1 s), so the
    // wipe closes over them in motion.
    m_TransitionSequence.InsertCallback(WIPE_OUT_AT, wipeOut);
  }

  AudioManager& audio = Game::Audio();
  audio.PlaySound(ESound::Varrek_PassBy);
  audio.PlaySound(ESound::Kolva_PassBy);
  audio.PlaySound(ESound::Game_Start);
  if (tweens != nullptr) {
    m_TransitionSequence.Play();
  } else {
    // Nothing animates (a root built without value animations): on at once.
    wipeOut();
  }
}

void GameTransitionSubState::HandleTransitionEnded() {
  UIGameplayPanel* hud = m_ParentState->GameplayPanel();
  if (hud == nullptr) {
    return;  // no run to carry on
  }
  hud->StartRoutine(LevelChangeCoroutine(m_Visit));
}

Routine GameTransitionSubState::LevelChangeCoroutine(int visit) {
  // The world has not been swapped yet: this is the key of the world just completed.
  if (const World* completed = Game::World()) {
    Game::Telemetry().RegisterEvenFirstTimeOnly(completed->TelemetryKey());
  }
  Game::UI().SetHoursLaterVisible(true);
  // The coroutine's only suspension: the run can be left during it, hence the check that follows.
  // Without that check an abandoned transition would still advance the level and swap the world.
  co_await WaitForUnscaledSeconds{CheatHooks::CallUseSpongeTime() ? SPONGE_CARD_SECONDS : CARD_SECONDS};
  if (visit != m_Visit) {
    co_return;
  }

  // Cleared along with the rider, so a leave during the wipe-in does not destroy it or hide the
  // card a second time.
  m_RiderOut = false;
  Game::Prefabs().DestroyInstance(EPrefab::VarrekObject);
  // Must come before the calls below, which read the new level and loop for the difficulty, the
  // world and the HUD.
  AdvanceLevel();
  GameplayState& run = *m_ParentState;
  Game::GameData().SetDataForLevel(run.Level(), run.Loop());
  const std::vector<EPrefab>& cycle = Game::LevelCycle();
  // Levels count from 1 and the cycle from 0, so level 1 takes entry 0.
  Game::Instance()->SwapWorld(cycle[static_cast<std::size_t>(run.Level() - 1)]);
  // scripts/measure-window.sh notes the memory at this line.
  Log::Info("[GAME] Level {0} of loop {1} begins", run.Level(), run.Loop());
  // Held under IN_PLAY before NEXT is released, so the new world's hold already stands when the
  // one made ahead goes.
  WorldRasters::Hold(WorldRasters::IN_PLAY, cycle[static_cast<std::size_t>(run.Level() - 1)]);
  WorldRasters::Release(WorldRasters::NEXT);
  Game::UI().SetHoursLaterVisible(false);
  // Read only after SwapWorld, so the music and the day-night choice follow the new world, not the
  // completed one.
  World* world = Game::World();
  if (world != nullptr) {
    Game::Audio().PlayMusic(world->Soundtrack());
  }
  if (UIGameplayPanel* hud = run.GameplayPanel()) {
    hud->SetLevel(run.Loop(), run.Level());
  }
  if (SunMoonController* sun = run.GetSunMoonController()) {
    if (world != nullptr && world->IsSunMoonEnabled()) {
      sun->StartSequence(Game::LevelLength());
    } else {
      sun->Hide();
    }
  }
  Game::UI().WipeIn([this, visit]() {
    if (visit == m_Visit) {
      m_ParentState->SubStates()->TransitionTo(EGameState::GameLoop);
    }
  });
}

// In a cycle of four, level 3 becomes 4 in the same loop, while 4 wraps to 1 and adds a loop.
// GameloopSubState::ForceLevelChange counts on this step: to reach level 3 it stores 2 first.
void GameTransitionSubState::AdvanceLevel() {
  GameplayState& run = *m_ParentState;
  const int old = run.Level();
  run.SetLevel(old + 1);
  if (old >= static_cast<int>(Game::LevelCycle().size())) {
    run.SetLoop(run.Loop() + 1);
    run.SetLevel(1);
  }
}

}  // namespace kolva
