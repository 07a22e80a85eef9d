#include "player/Player.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "PlayerTest.hpp"
#include "core/DelayedEvent.hpp"
#include "core/Game.hpp"
#include "core/GlobalTimer.hpp"
#include "core/Triggers.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/scene/GameObject.hpp"
#include "world/World.hpp"

namespace kolva::testing {
namespace {

constexpr float STEP = 1.0f / 60.0f;

TEST_F(PlayerTest, JumpsTwiceThenGlitchesDownAndAFurtherPressInTheAirDoesNothing) {
  ASSERT_TRUE(Steed().IsGrounded());
  Tap();
  RunSteps(1);
  EXPECT_EQ(Steed().GetJumpCount(), 1);
  EXPECT_TRUE(Playing(ESound::Kolva_Jump));
  EXPECT_FALSE(Playing(ESound::Kolva_DoubleJump));
  const Animator& animator = *Steed().m_Animator.Get();
  EXPECT_EQ(animator.GetCurrentStateName(), "Jump");
  const float launch = SteedVelocityY();
  EXPECT_GT(launch, 0.0f);

  // The second jump starts from rest again: at the peak it gets the same speed.
  ASSERT_TRUE(RunUntilFalling());
  Hush();
  Tap();
  RunSteps(1);
  EXPECT_EQ(Steed().GetJumpCount(), 2);
  EXPECT_TRUE(Playing(ESound::Kolva_DoubleJump));
  EXPECT_FALSE(Playing(ESound::Kolva_Jump));
  EXPECT_EQ(animator.GetCurrentStateName(), "DoubleJump");
  RunSteps(1);
  EXPECT_NEAR(SteedVelocityY(), launch - 2.5f * 9.81f * STEP, 0.01f);

  // The third press is the glitch; with no ground under it the steed falls
  // from the ground line, and a fourth press before it lands does nothing.
  RunSteps(10);
  Ground().SetActive(false);
  const float before = SteedY();
  Tap();
  RunSteps(1);
  EXPECT_EQ(Steed().GetJumpCount(), 3);
  EXPECT_FLOAT_EQ(SteedY(), Player::GROUND_HEIGHT);
  ASSERT_NE(Steed().GetGhost(), nullptr);
  EXPECT_TRUE(Steed().GetGhost()->GetGameObject().IsActiveSelf());
  EXPECT_NEAR(Steed().GetGhost()->GetTransform().GetPosition().y, before, 0.3f);
  EXPECT_TRUE(Playing(ESound::Kolva_Glitch_Start));
  EXPECT_EQ(animator.GetCurrentStateName(), "Glitch");
  Tap();
  RunSteps(2);
  EXPECT_EQ(Steed().GetJumpCount(), 3);
  EXPECT_FALSE(Steed().HasJumpRequest());
  EXPECT_LT(SteedVelocityY(), 0.0f);

  // Back on the ground it runs, and jumps again.
  Ground().SetActive(true);
  Steed().GetTransform().SetPosition({Player::START_X, Player::GROUND_HEIGHT});
  ASSERT_TRUE(RunUntilLanded(10));
  Tap();
  RunSteps(1);
  EXPECT_EQ(Steed().GetJumpCount(), 1);
}

TEST_F(PlayerTest, JumpLiftsTheHoovesByTheAuthoredHeightAndASecondJumpAtThePeakAsMuchAgain) {
  const float ground = SteedY();
  Tap();
  float peak = ground;
  RunUntil([&] {
    peak = std::max(peak, SteedY());
    return SteedVelocityY() < 0.0f;
  });
  EXPECT_NEAR(peak - ground, Steed().m_JumpHeight, 0.01f * Steed().m_JumpHeight);

  Tap();
  RunSteps(1);  // served after this step's physics: the launch point
  const float from = SteedY();
  float second = from;
  RunUntil([&] {
    second = std::max(second, SteedY());
    return SteedVelocityY() < 0.0f;
  });
  EXPECT_NEAR(second - from, Steed().m_JumpHeight, 0.01f * Steed().m_JumpHeight);
}

TEST_F(PlayerTest, PressJustBeforeLandingIsHeldAndBecomesTheFirstJumpOfTheNextTakeOff) {
  Tap();
  ASSERT_TRUE(RunUntil([&] { return Steed().IsNearGround() && !Steed().IsGrounded(); }));
  Hush();
  Tap();  // the sensor has touched the ground: no air jump
  EXPECT_EQ(Steed().GetJumpCount(), 1);
  EXPECT_TRUE(Steed().HasJumpRequest());
  EXPECT_FALSE(Playing(ESound::Kolva_DoubleJump));

  // The landing serves it at once: the steed never stands with no jump made.
  bool stoodStill = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        stoodStill = stoodStill || Steed().IsGrounded();
        return !Steed().HasJumpRequest();
      },
      60));
  EXPECT_FALSE(stoodStill);
  EXPECT_EQ(Steed().GetJumpCount(), 1);
  EXPECT_TRUE(Playing(ESound::Kolva_Jump));
  EXPECT_FALSE(Playing(ESound::Kolva_DoubleJump));
  EXPECT_GT(SteedVelocityY(), 0.0f);
  EXPECT_FALSE(Steed().IsNearGround());
}

TEST_F(PlayerTest, PressDuringPauseIsDroppedAndResumingDoesNotJump) {
  Game::SetIsPaused(true);
  Tap();
  RunSteps(3);
  EXPECT_TRUE(Steed().IsGrounded());
  Game::SetIsPaused(false);
  RunSteps(3);
  EXPECT_TRUE(Steed().IsGrounded());

  // Not even a press held for the landing survives a pause.
  Tap();
  ASSERT_TRUE(RunUntil([&] { return Steed().IsNearGround() && !Steed().IsGrounded(); }));
  Tap();
  ASSERT_TRUE(Steed().HasJumpRequest());
  Game::SetIsPaused(true);
  RunSteps(2);
  Game::SetIsPaused(false);
  ASSERT_TRUE(RunUntilLanded(60));
  RunSteps(2);
  EXPECT_TRUE(Steed().IsGrounded());
}

TEST_F(PlayerTest, InvincibilityKeepsObstaclesFromKillingButPickupsStillCount) {
  struct Case {
    const char* name;
    bool developerSwitch;  // else a glitch
  };
  for (const Case& c : {Case{"glitch", false}, Case{"developer switch", true}}) {
    SCOPED_TRACE(c.name);
    Steed().Init();
    RunSteps(2);
    scores.clear();
    popups.clear();
    if (c.developerSwitch) {
      Player::invincibility = true;
    } else {
      Tap();
      Tap();
      Tap();
      RunSteps(2);
      ASSERT_TRUE(Steed().IsInvincible());
      ASSERT_TRUE(Steed().IsGrounded());
    }
    Place("Fence", {Player::START_X, Player::GROUND_HEIGHT});
    Place("Manticore", {Player::START_X, -2.3f});
    Place("Apple", {Player::START_X + 0.2f, -2.4f});
    RunSteps(2);
    EXPECT_FALSE(Steed().IsDead());
    EXPECT_EQ(deaths, 0);
    ASSERT_FALSE(scores.empty());
    EXPECT_EQ(scores.back(), 5);  // the apple's points, with the popup
    EXPECT_EQ(popups, std::vector<int>{5});
    Player::invincibility = false;
    RunSeconds(Steed().m_InvincibilityTime);  // the glitch's runs out
    EXPECT_FALSE(Steed().IsInvincible());
    Place("Fence", {Player::START_X, Player::GROUND_HEIGHT});
    RunSteps(2);
    EXPECT_TRUE(Steed().IsDead());
    EXPECT_EQ(deaths, 1);
    deaths = 0;
  }
}

TEST_F(PlayerTest, GlitchGrantsInvincibilityOnlyWhenTheCooldownHasRunOut) {
  auto glitch = [&] {
    Tap();
    Tap();
    Tap();
    RunSteps(2);
    ASSERT_TRUE(Steed().IsGrounded());
  };
  Animator& animator = *Steed().m_Animator.Get();
  glitch();
  EXPECT_TRUE(Steed().IsInvincible());
  EXPECT_FLOAT_EQ(animator.GetLayerWeight(Player::INVINCIBILITY_LAYER), 1.0f);
  EXPECT_TRUE(Playing(ESound::Kolva_Glitch_Loop));
  EXPECT_NEAR(Steed().GetCooldown(), Steed().m_InvincibilityCooldown - 2 * STEP, 1e-3f);
  ASSERT_FALSE(fills.empty());
  EXPECT_LT(fills.front(), 0.05f);

  // The steed blinks just before the invincibility ends.
  const SpriteRenderer& sprite = *Steed().m_SpriteRenderer.Get();
  RunSeconds(Steed().m_InvincibilityTime - Player::FLICKER_LEAD + Player::FLICKER_FADE);
  EXPECT_LT(sprite.GetColor().a, 0.5f);
  EXPECT_TRUE(Steed().IsInvincible());

  // Past the invincibility, still cooling down: the glitch only snaps down.
  RunSeconds(Player::FLICKER_LEAD - Player::FLICKER_FADE + 0.1f);
  EXPECT_FLOAT_EQ(sprite.GetColor().a, 1.0f);
  EXPECT_FALSE(Steed().IsInvincible());
  EXPECT_FLOAT_EQ(animator.GetLayerWeight(Player::INVINCIBILITY_LAYER), 0.0f);
  EXPECT_TRUE(Playing(ESound::Kolva_Glitch_Stop));
  const float cooldown = Steed().GetCooldown();
  glitch();
  EXPECT_FALSE(Steed().IsInvincible());
  EXPECT_NEAR(Steed().GetCooldown(), cooldown - 5 * STEP, 1e-3f);
  EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));

  // The bar fills to 1 when the cooldown is over; the next glitch grants again.
  fills.clear();
  RunSeconds(Steed().m_InvincibilityCooldown);
  ASSERT_FALSE(fills.empty());
  EXPECT_GE(fills.back(), 1.0f);
  EXPECT_LE(Steed().GetCooldown(), 0.0f);
  glitch();
  EXPECT_TRUE(Steed().IsInvincible());

  // Init clears the cooldown: a glitch at the very start of a level grants it.
  RunSeconds(Steed().m_InvincibilityTime + 0.1f);
  ASSERT_GT(Steed().GetCooldown(), 0.0f);
  Steed().Init();
  RunSteps(2);
  glitch();
  EXPECT_TRUE(Steed().IsInvincible());
}

TEST_F(PlayerTest, WhatALevelLeftUnfinishedIsOverAtTheNextInit) {
  // A glitch and a carrot just before the level is left: the world that goes
  // drops their end steps with every other timer event.
  Tap();
  Tap();
  Tap();
  RunSteps(2);
  ASSERT_TRUE(Steed().IsInvincible());
  Place("Carrot", {Player::START_X, -2.4f});
  RunSteps(2);
  ASSERT_TRUE(Steed().m_CarrotGetPopup->IsActiveSelf());
  Steed().SetPlayerState(false);
  CurrentWorld().GetGameObject().SetActive(false);
  CurrentWorld().GetGameObject().SetActive(true);
  RunSeconds(Steed().m_InvincibilityTime + 0.1f);
  ASSERT_TRUE(Steed().IsInvincible());  // nothing will end it now

  Steed().Init();
  RunSteps(1);
  EXPECT_FALSE(Steed().IsInvincible());
  EXPECT_FLOAT_EQ(Steed().m_Animator->GetLayerWeight(Player::INVINCIBILITY_LAYER), 0.0f);
  EXPECT_FALSE(Playing(ESound::Kolva_Glitch_Loop));
  EXPECT_FALSE(Steed().m_CarrotGetPopup->IsActiveSelf());
  Place("Fence", {Player::START_X, Player::GROUND_HEIGHT});
  RunSteps(2);
  EXPECT_TRUE(Steed().IsDead());

  // An invincibility whose end is still to come runs on through an Init.
  Steed().Init();
  RunSteps(2);
  Tap();
  Tap();
  Tap();
  RunSteps(2);
  ASSERT_TRUE(Steed().IsInvincible());
  Steed().Init();
  RunSteps(1);
  EXPECT_TRUE(Steed().IsInvincible());
  RunSeconds(Steed().m_InvincibilityTime);
  EXPECT_FALSE(Steed().IsInvincible());
}

TEST_F(PlayerTest, TheGhostIsMadeOnceAndHiddenHalfASecondAfterEachGlitch) {
  auto glitch = [&] {
    Tap();
    Tap();
    Tap();
    RunSteps(1);
  };
  glitch();
  Animator* ghost = Steed().GetGhost();
  ASSERT_NE(ghost, nullptr);
  EXPECT_TRUE(ghost->GetGameObject().IsActiveSelf());
  RunSeconds(Player::GHOST_TIME + 0.05f);
  EXPECT_FALSE(ghost->GetGameObject().IsActiveSelf());
  RunSeconds(1.0f);
  glitch();
  EXPECT_EQ(Steed().GetGhost(), ghost);
  EXPECT_TRUE(ghost->GetGameObject().IsActiveSelf());
  Steed().Init();
  EXPECT_FALSE(ghost->GetGameObject().IsActiveSelf());
}

TEST_F(PlayerTest, CarrotSpeedsTheWorldUpForItsTimeFromTheLastCarrot) {
  Place("Carrot", {Player::START_X, -2.4f});
  RunSteps(2);
  EXPECT_TRUE(Steed().HasPowerup());
  EXPECT_FLOAT_EQ(CurrentWorld().PowerupSpeedBoost, Player::POWERUP_SPEED_BOOST);
  EXPECT_EQ(scores, std::vector<int>{10});  // the carrot's points, no popup
  EXPECT_TRUE(popups.empty());
  EXPECT_TRUE(Steed().m_Animator->GetBool(Triggers::Powerup));
  EXPECT_TRUE(Steed().m_CarrotGetPopup->IsActiveSelf());
  EXPECT_TRUE(Playing(ESound::Kolva_Powerup_Picked));
  EXPECT_TRUE(Playing(ESound::Kolva_Powerup_Loop));
  EXPECT_FLOAT_EQ(Steed().GetPointsEvent()->GetCashedDelay(), 1.0f / Steed().m_PointPerSecondPowerup);
  RunSeconds(Player::CARROT_POPUP_TIME);
  EXPECT_FALSE(Steed().m_CarrotGetPopup->IsActiveSelf());

  // A second carrot three seconds in: the powerup lasts five from it.
  RunSeconds(2.0f);
  Place("Carrot", {Player::START_X, -2.4f});
  RunSteps(2);
  RunSeconds(static_cast<float>(Steed().m_PowerupTime) - 0.1f);
  EXPECT_TRUE(Steed().HasPowerup());
  RunSeconds(0.2f);
  EXPECT_FALSE(Steed().HasPowerup());
  EXPECT_FLOAT_EQ(CurrentWorld().PowerupSpeedBoost, 1.0f);
  EXPECT_FALSE(Playing(ESound::Kolva_Powerup_Loop));
  EXPECT_FLOAT_EQ(Steed().GetPointsEvent()->GetCashedDelay(), 1.0f / Steed().m_PointPerSecond);
  EXPECT_EQ(Steed().m_Animator->GetCurrentStateName(), "Run");
}

TEST_F(PlayerTest, PowerupEndingInTheAirDropsTheGlowAndTheLandingBringsTheGallopBack) {
  Place("Carrot", {Player::START_X, -2.4f});
  RunSteps(2);
  ASSERT_TRUE(Steed().HasPowerup());
  Animator& animator = *Steed().m_Animator.Get();
  EXPECT_EQ(animator.GetCurrentStateName(), "PowerRun");
  // Jump so that the powerup's five seconds run out in the air.
  RunSeconds(static_cast<float>(Steed().m_PowerupTime) - 0.4f);
  Tap();
  RunSteps(1);
  ASSERT_TRUE(RunUntil([&] { return !Steed().HasPowerup(); }, 60));
  ASSERT_FALSE(Steed().IsGrounded());
  RunSteps(1);
  EXPECT_FALSE(animator.GetBool(Triggers::Powerup));
  EXPECT_FALSE(animator.GetBool(Triggers::Run));
  EXPECT_TRUE(animator.GetCurrentStateName() == "Jump" || animator.GetCurrentStateName() == "Fall")
      << animator.GetCurrentStateName();
  ASSERT_TRUE(RunUntilLanded());
  RunSteps(1);
  EXPECT_EQ(animator.GetCurrentStateName(), "Run");
}

TEST_F(PlayerTest, PointsTickOnePerPeriodWithoutCatchingUp) {
  // Seven a second is a period of 8.57 steps: each tick comes in the ninth
  // step after the one before (the overshoot is dropped), so the steed earns
  // 60 / 9 points a second, and never two in one step.
  Steed().m_PointPerSecond = 7.0f;
  Steed().Init();
  scores.clear();
  std::vector<std::uint64_t> steps;
  for (int i = 0; i < 600; ++i) {
    const std::size_t before = scores.size();
    RunSteps(1);
    ASSERT_LE(scores.size() - before, 1u) << "step " << i;
    if (scores.size() > before) {
      steps.push_back(GetEngine().GetStepCount());
    }
  }
  EXPECT_TRUE(std::all_of(scores.begin(), scores.end(), [](int p) { return p == 1; }));
  ASSERT_GE(steps.size(), 60u);
  for (std::size_t i = 1; i < steps.size(); ++i) {
    ASSERT_EQ(steps[i] - steps[i - 1], 9u) << "tick " << i;
  }

  // Paused: none.
  Game::SetIsPaused(true);
  scores.clear();
  RunSeconds(3.0f);
  EXPECT_TRUE(scores.empty());
  Game::SetIsPaused(false);
}

TEST_F(PlayerTest, DeathRaisesOnDeathOnceStopsThePointsAndSlidesTheSteedForward) {
  Tap();
  RunSteps(10);
  ASSERT_FALSE(Steed().IsGrounded());
  Place("Manticore", {Player::START_X, SteedY() + 0.6f});
  RunSteps(2);
  EXPECT_TRUE(Steed().IsDead());
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(Steed().GetKilledBy(), "Manticore");
  EXPECT_TRUE(Playing(ESound::Kolva_Death));
  // In the air, yet grounded as far as the game loop asks.
  EXPECT_TRUE(Steed().IsGrounded());
  EXPECT_GT(SteedY(), Player::GROUND_HEIGHT + 0.5f);
  EXPECT_GE(fills.back(), 1.0f);

  scores.clear();
  Place("Fence", {Player::START_X, Player::GROUND_HEIGHT});
  Tap();
  RunSeconds(Player::DEATH_SLIDE_TIME + 0.2f);
  EXPECT_EQ(deaths, 1);
  EXPECT_TRUE(scores.empty());
  EXPECT_NEAR(Steed().GetTransform().GetPosition().x, Player::DEATH_SLIDE_X, 0.01f);
  EXPECT_EQ(Steed().m_Animator->GetCurrentStateName(), "Death");
  EXPECT_TRUE(Steed().IsGrounded());
}

TEST_F(PlayerTest, OutOfPlayNoContactDoesAnythingUntilTheNextInit) {
  Steed().SetPlayerState(false);
  EXPECT_TRUE(Steed().IsDead());
  EXPECT_GE(fills.back(), 1.0f);
  scores.clear();
  GameObject& apple = Place("Apple", {Player::START_X, -2.4f});
  Place("Fence", {Player::START_X, Player::GROUND_HEIGHT});
  Tap();
  RunSeconds(2.0f);
  EXPECT_EQ(deaths, 0);
  EXPECT_TRUE(scores.empty());
  EXPECT_TRUE(apple.IsActiveSelf());
  EXPECT_TRUE(Steed().IsGrounded());
  // The running look is kept while the steed is out of play.
  EXPECT_EQ(Steed().m_Animator->GetCurrentStateName(), "Run");
}

TEST_F(PlayerTest, PowerupStopSoundPlaysExactlyWhenAPowerupWasRunning) {
  struct Case {
    const char* name;
    bool carrot;
  };
  for (const Case& c : {Case{"powerup running", true}, Case{"no powerup", false}}) {
    SCOPED_TRACE(c.name);
    Steed().Init();
    RunSteps(2);
    if (c.carrot) {
      Place("Carrot", {Player::START_X, -2.4f});
      RunSteps(2);
      ASSERT_TRUE(Steed().HasPowerup());
    }
    Hush();
    Steed().StopGame();
    EXPECT_EQ(Playing(ESound::Kolva_Powerup_Stop), c.carrot);
    EXPECT_FALSE(Steed().HasPowerup());
    EXPECT_FLOAT_EQ(CurrentWorld().PowerupSpeedBoost, 1.0f);
    // Stopping again plays nothing: the powerup ended with the first stop.
    Hush();
    Steed().StopGame();
    EXPECT_FALSE(Playing(ESound::Kolva_Powerup_Stop));
  }
  // A powerup that ended by itself before the stop gets no stop sound either.
  Steed().Init();
  RunSteps(2);
  Place("Carrot", {Player::START_X, -2.4f});
  RunSeconds(static_cast<float>(Steed().m_PowerupTime) + 0.2f);
  ASSERT_FALSE(Steed().HasPowerup());
  Hush();
  Steed().StopGame();
  EXPECT_FALSE(Playing(ESound::Kolva_Powerup_Stop));
}

TEST_F(PlayerTest, StopGameAndTheEndOfALevelTakeThePointsTickOffTheTimer) {
  GlobalTimer& timer = Game::GlobalTimer();
  auto registered = [&](const std::shared_ptr<DelayedEvent>& e) {
    const auto& events = timer.GetEvents();
    return std::find(events.begin(), events.end(), e) != events.end();
  };
  Place("Carrot", {Player::START_X, -2.4f});
  RunSteps(2);
  ASSERT_TRUE(registered(Steed().GetPointsEvent()));
  ASSERT_TRUE(registered(Steed().GetPowerupEvent()));
  Steed().SetPlayerState(false);
  EXPECT_FALSE(registered(Steed().GetPointsEvent()));
  EXPECT_TRUE(registered(Steed().GetPowerupEvent()));
  Steed().SetPlayerState(true);
  EXPECT_TRUE(registered(Steed().GetPointsEvent()));
  Steed().StopGame();
  EXPECT_FALSE(registered(Steed().GetPointsEvent()));
  EXPECT_FALSE(registered(Steed().GetPowerupEvent()));
}

}  // namespace
}  // namespace kolva::testing
