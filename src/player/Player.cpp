#include "player/Player.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/DelayedEvent.hpp"
#include "core/Game.hpp"
#include "core/GlobalTimer.hpp"
#include "core/PrefabDatabase.hpp"
#include "core/RunJournal.hpp"
#include "core/Tags.hpp"
#include "core/Triggers.hpp"
#include "platform/data/DataNode.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/templates/ComponentData.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/TweenManager.hpp"
#include "player/NearGroundSensor.hpp"
#include "services/audio/AudioManager.hpp"
#include "ui/UI.hpp"
#include "world/Obstacle.hpp"
#include "world/Pickup.hpp"
#include "world/World.hpp"

namespace kolva {

namespace {

// Template limits: the rates and times are divided by or counted down, so
// none may be 0.
constexpr float LARGE = std::numeric_limits<float>::max();
constexpr float SMALLEST = 0.001f;

void Show(GameObject* object, bool shown) {
  if (object != nullptr) {
    object->SetActive(shown);
  }
}

}  // namespace

// Game's accessor of the steed, defined with the class it returns.
kolva::Player* Game::Player() {
  const PrefabDatabase* prefabs = Root().m_Prefabs.Get();
  return prefabs != nullptr ? prefabs->GetInstanceComponent<kolva::Player>(EPrefab::PlayerObject) : nullptr;
}

template <void (Player::*Method)()>
std::function<void()> Player::Call() {
  // The timer may outlive the steed (the scene frees it first at the end).
  return [self = Handle<Player>(this)] {
    if (Player* player = self.Get()) {
      (player->*Method)();
    }
  };
}

// --- A run of play -------------------------------------------------------------

void Player::Init() {
  m_JumpCount = 0;
  m_TryJump = false;
  if (Animator* animator = m_Animator.Get()) {
    animator->Play(RUN_STATE);
  }
  m_DeathSlide.Kill();
  RestorePicture();
  GetTransform().SetPosition({START_X, GROUND_HEIGHT});
  if (Rigidbody2D* body = m_Rigidbody.Get()) {
    body->SetVelocity({0.0f, 0.0f});
  }
  m_Cooldown = 0.0f;
  HideGhost();
  // A level left moments after a glitch or a carrot loses their end steps
  // with the world's timer events: the invincibility (and its shimmer and
  // sound) or the popup would otherwise last into this level for good. One
  // whose end is still to come runs on.
  if (m_Invincibility && !IsPending(m_InvincibilityEndEvent)) {
    ClearInvincibility();
  }
  if (!IsPending(m_PopupHideEvent)) {
    HidePopup();
  }
  m_IsDead = false;
  MakeSteps();
  GlobalTimer& timer = Game::GlobalTimer();
  if (m_PointsEvent != nullptr) {
    // Normally gone already (StopGame, SetPlayerState(false), the world's
    // swap); a second Init without them must not tick twice.
    timer.RemoveEvent(m_PointsEvent);
  }
  m_PointsEvent = timer.NewDelayedEvent(Call<&Player::PointsTick>(), 1.0f / m_PointPerSecond, true);
  // Registered by the first carrot of the level.
  m_PowerupEvent =
      std::make_shared<DelayedEvent>(Call<&Player::DisablePowerup>(), static_cast<float>(m_PowerupTime), false);
}

void Player::Jump() {
  m_TryJump = false;  // spent whatever happens next
  if (m_JumpCount < m_MaxJumps && !m_IsDead) {
    if (Game::IsPaused()) {
      return;  // dropped, not kept for later
    }
    Rigidbody2D* body = m_Rigidbody.Get();
    if (Animator* animator = m_Animator.Get()) {
      animator->SetTrigger(Triggers::Jump);
    }
    Game::Audio().PlaySound(m_JumpCount == 0 ? ESound::Kolva_Jump : ESound::Kolva_DoubleJump);
    if (m_JumpCount == 0) {
      // Taking off: the sensor leaves the ground, and only its next touch
      // counts as the ground coming near.
      m_NearGround = false;
    }
    ++m_JumpCount;
    if (body == nullptr) {
      return;
    }
    // Every jump starts from rest and gets the same impulse, so a second
    // jump never adds to a rise and always cancels a fall. The step-corrected
    // speed reaches m_JumpHeight exactly under the fixed-step integrator
    // (the mass is 1, so the impulse is the speed).
    float step = GetEngine().GetClock().GetDeltaTime();
    if (step <= 0.0f) {
      step = Engine::FIXED_STEP;
    }
    body->SetVelocity({0.0f, 0.0f});
    body->AddImpulse({0.0f, GetJumpRules().LaunchSpeed(step)});
  } else if (m_JumpCount == m_MaxJumps && !Game::IsPaused()) {
    Teleport();
  }
}

void Player::Grounded() {
  m_JumpCount = 0;
  m_NearGround = false;
  if (Animator* animator = m_Animator.Get()) {
    animator->ResetTrigger(Triggers::Jump);
    animator->SetTrigger(Triggers::Run);
  }
  if (m_TryJump) {
    Jump();  // the press made just before landing: a first jump again
  } else if (Rigidbody2D* body = m_Rigidbody.Get()) {
    body->SetVelocity({0.0f, 0.0f});
  }
}

void Player::GetPoints(int points, bool showPopup) {
  OnScoreChange.Raise(points);
  if (showPopup) {
    OnShowPointPopup.Raise(points);
  }
}

void Player::Death() {
  m_IsDead = true;
  ++m_DeathCount;
  m_JumpCount = 0;
  Game::Audio().PlaySound(ESound::Kolva_Death);
  if (Animator* animator = m_Animator.Get()) {
    animator->SetTrigger(Triggers::Death);
  }
  if (m_FellIntoPit) {
    FallIntoPit();
  } else if (TweenManager* tweens = GetEngine().FindSystem<TweenManager>()) {
    // From x = −5 the steed slides forward and comes to rest.
    m_DeathSlide = tweens->LocalMoveX(GetTransform(), DEATH_SLIDE_X, DEATH_SLIDE_TIME);
    m_DeathSlide.SetEase(Ease::OutQuint).SetDelay(DEATH_HOLD);
  }
  StopGame();
  OnDeath.Raise();
}

void Player::FallIntoPit() {
  SpriteRenderer* picture = m_SpriteRenderer.Get();
  TweenManager* tweens = GetEngine().FindSystem<TweenManager>();
  if (picture == nullptr) {
    m_FellIntoPit = false;
    return;
  }
  // The picture is at rest (Init put it back after the last fall).
  m_SpriteRestPosition = picture->GetTransform().GetLocalPosition();
  m_SpriteRestRotation = picture->GetTransform().GetLocalRotation();
  m_SpriteLayer = picture->GetSortingLayer();
  m_SpriteOrder = picture->GetSortingOrder();
  // Behind the soil, the walking surface and the hole: what sinks below the
  // line is hidden by them, as if it went into the ground.
  picture->SetSortingLayer(PIT_FALL_LAYER);
  picture->SetSortingOrder(PIT_FALL_ORDER);
  if (tweens == nullptr) {
    return;
  }
  // Over the hole first (fast at the start), then down (speeding up).
  Transform& transform = picture->GetTransform();
  const float overHole = m_PitX - GetTransform().GetPosition().x + m_SpriteRestPosition.x;
  m_PitStep = tweens->LocalMoveX(transform, overHole, PIT_FALL_TIME);
  m_PitStep.SetEase(Ease::OutQuad).SetDelay(DEATH_HOLD);
  m_PitFall = tweens->LocalMoveY(transform, m_SpriteRestPosition.y - PIT_FALL_DEPTH, PIT_FALL_TIME);
  m_PitFall.SetEase(Ease::InQuad).SetDelay(DEATH_HOLD);
  // Tipping nose first into it.
  const Handle<SpriteRenderer> tipped(picture);
  m_PitTip = tweens->To(
      picture->GetGameObject().GetHandle(), [tipped]() { return tipped.Get()->GetTransform().GetLocalRotation(); },
      [tipped](float degrees) { tipped.Get()->GetTransform().SetLocalRotation(degrees); },
      m_SpriteRestRotation + PIT_FALL_TIP, PIT_FALL_TIME);
  m_PitTip.SetEase(Ease::InQuad).SetDelay(DEATH_HOLD);
}

void Player::RestorePicture() {
  m_PitStep.Kill();
  m_PitFall.Kill();
  m_PitTip.Kill();
  if (!m_FellIntoPit) {
    return;  // the picture is where it is drawn at rest
  }
  m_FellIntoPit = false;
  if (SpriteRenderer* picture = m_SpriteRenderer.Get()) {
    picture->GetTransform().SetLocalPosition(m_SpriteRestPosition);
    picture->GetTransform().SetLocalRotation(m_SpriteRestRotation);
    picture->SetSortingLayer(m_SpriteLayer);
    picture->SetSortingOrder(m_SpriteOrder);
  }
}

void Player::StopGame() {
  HideGhost();
  // DisablePowerup clears the flag, so whether a powerup was running is
  // noted first: the stop sound plays exactly when one was.
  const bool hadPowerup = m_Powerup;
  DisablePowerup();
  GlobalTimer& timer = Game::GlobalTimer();
  if (m_PointsEvent != nullptr) {
    timer.RemoveEvent(m_PointsEvent);
  }
  if (m_PowerupEvent != nullptr) {
    timer.RemoveEvent(m_PowerupEvent);
  }
  OnCooldownBarFill.Raise(1.0f);
  if (hadPowerup) {
    Game::Audio().StopSound(ESound::Kolva_Powerup_Loop);
    Game::Audio().PlaySound(ESound::Kolva_Powerup_Stop);
  }
}

void Player::SetPlayerState(bool enabled) {
  if (enabled) {
    if (m_PointsEvent != nullptr) {
      Game::GlobalTimer().AddDelayedEvent(m_PointsEvent);
    }
    return;
  }
  OnCooldownBarFill.Raise(1.0f);
  m_IsDead = true;
  if (Animator* animator = m_Animator.Get()) {
    // The running look while the level transition moves the steed off.
    animator->SetTrigger(Triggers::Run);
  }
  DisablePowerup();
  if (m_PointsEvent != nullptr) {
    Game::GlobalTimer().RemoveEvent(m_PointsEvent);
  }
}

// --- Powerup and glitch ------------------------------------------------------------

void Player::EnablePowerup() {
  if (Animator* animator = m_Animator.Get()) {
    animator->SetBool(Triggers::Powerup, true);
  }
  m_Powerup = true;
  if (GameObject* popup = m_CarrotGetPopup.Get(); popup != nullptr && !m_PopupNoted) {
    m_PopupRestY = popup->GetTransform().GetLocalPosition().y;
    m_PopupNoted = true;
  }
  Show(m_CarrotGetPopup.Get(), true);
  KeepPopupLow();
  Game::Audio().PlaySound(ESound::Kolva_Powerup_Start);
  Game::Audio().PlaySound(ESound::Kolva_Powerup_Loop);
  if (World* world = Game::World()) {
    world->PowerupSpeedBoost = POWERUP_SPEED_BOOST;
  }
  MakeSteps();
  Restart(m_PopupHideEvent, CARROT_POPUP_TIME);
  if (m_PointsEvent != nullptr) {
    // The next point comes one powerup period from now.
    m_PointsEvent->SetTimer(1.0f / m_PointPerSecondPowerup);
  }
  if (m_PowerupEvent != nullptr) {
    // m_PowerupTime seconds from this carrot, registered if it was not.
    Game::GlobalTimer().ResetEvent(m_PowerupEvent);
  }
}

void Player::DisablePowerup() {
  if (!m_Powerup) {
    return;
  }
  Game::Audio().StopSound(ESound::Kolva_Powerup_Loop);
  if (Animator* animator = m_Animator.Get()) {
    animator->SetBool(Triggers::Powerup, false);
    if (m_JumpCount == 0) {
      animator->SetBool(Triggers::Run, true);
    }
  }
  if (World* world = Game::World()) {
    world->PowerupSpeedBoost = 1.0f;
  }
  if (m_PointsEvent != nullptr) {
    m_PointsEvent->SetTimer(1.0f / m_PointPerSecond);
  }
  m_Powerup = false;
}

void Player::Teleport() {
  ++m_JumpCount;  // m_MaxJumps + 1: nothing more until the landing
  if (m_GlitchGhost.Get() == nullptr) {
    m_GlitchGhost = Game::Prefabs().InstantiatePrefabAs<Animator>(EPrefab::PlayerGhostObject, nullptr);
  }
  const Vec2 from = GetTransform().GetPosition();
  if (Animator* ghost = m_GlitchGhost.Get()) {
    ghost->GetTransform().SetPosition(from);
    ghost->GetGameObject().SetActive(true);
  }
  GetTransform().SetPosition({from.x, GROUND_HEIGHT});
  if (Rigidbody2D* body = m_Rigidbody.Get()) {
    body->SetVelocity({0.0f, 0.0f});
  }
  Animator* animator = m_Animator.Get();
  if (animator != nullptr) {
    animator->SetTrigger(Triggers::Glitch);
  }
  Game::Audio().PlaySound(ESound::Kolva_Glitch_Start);
  MakeSteps();
  if (m_Cooldown <= 0.0f) {
    if (animator != nullptr) {
      animator->SetLayerWeight(INVINCIBILITY_LAYER, 1.0f);
    }
    m_Cooldown = m_InvincibilityCooldown;
    // Below FLICKER_LEAD the delay is negative: the blink comes at the next tick.
    Restart(m_FlickerEvent, m_InvincibilityTime - FLICKER_LEAD);
    m_Invincibility = true;
    Game::Audio().PlaySound(ESound::Kolva_Glitch_Loop);
    Restart(m_InvincibilityEndEvent, m_InvincibilityTime);
  }
  Restart(m_GhostHideEvent, GHOST_TIME);
}

void Player::SpriteFlickering() {
  if (UI::ReducedMotionNow()) {
    return;  // no blink for a player who asked for less motion
  }
  // Stepped by Update with the tweens' default ease; a tween would allocate
  // its callbacks at every blink.
  m_BlinkTime = 0.0f;
}

void Player::StepBlink(float deltaTime) {
  SpriteRenderer* sprite = m_SpriteRenderer.Get();
  if (m_BlinkTime < 0.0f || sprite == nullptr) {
    return;
  }
  m_BlinkTime += deltaTime;
  const float t = m_BlinkTime / FLICKER_FADE;
  Color c = sprite->GetColor();
  if (t < 1.0f) {
    c.a = 1.0f - EvaluateEase(Ease::Default, t);  // out to 0
  } else if (t < 2.0f) {
    c.a = EvaluateEase(Ease::Default, t - 1.0f);  // and back to 1
  } else {
    c.a = 1.0f;
    m_BlinkTime = -1.0f;
  }
  sprite->SetColor(c);
}

void Player::EndInvincibility() {
  ClearInvincibility();
  Game::Audio().PlaySound(ESound::Kolva_Glitch_Stop);
}

void Player::ClearInvincibility() {
  m_Invincibility = false;
  if (Animator* animator = m_Animator.Get()) {
    animator->SetLayerWeight(INVINCIBILITY_LAYER, 0.0f);
  }
  Game::Audio().StopSound(ESound::Kolva_Glitch_Loop);
}

void Player::HideGhost() {
  if (Animator* ghost = m_GlitchGhost.Get()) {
    ghost->GetGameObject().SetActive(false);
  }
}

void Player::HidePopup() {
  Show(m_CarrotGetPopup.Get(), false);
}

// --- What others read ---------------------------------------------------------------

Animator* Player::GetGhost() const {
  return m_GlitchGhost.Get();
}

void Player::FillSnapshot(PlayerSnapshot& out) const {
  const Vec2 at = GetTransform().GetPosition();
  out.Alive = !m_IsDead;
  out.X = at.x;
  out.Y = at.y;
  out.JumpCount = m_JumpCount;
  out.Invincible = m_Invincibility;
  out.Powerup = m_Powerup;
}

JumpRules Player::GetJumpRules() const {
  JumpRules rules;
  rules.fixedStep = Engine::FIXED_STEP;
  const PhysicsWorld* physics = GetEngine().FindSystem<PhysicsWorld>();
  const Rigidbody2D* body = m_Rigidbody.Get();
  const float gravityY = physics != nullptr ? physics->GetGravity().y : PhysicsWorld::DEFAULT_GRAVITY.y;
  rules.gravity = std::fabs(gravityY * (body != nullptr ? body->GetGravityScale() : 1.0f));
  rules.jumpHeight = m_JumpHeight;
  rules.jumpVelocity = rules.LaunchSpeed(rules.fixedStep);
  rules.ground = GROUND_HEIGHT;
  rules.steedX = START_X;
  rules.maxJumps = m_MaxJumps;
  rules.invincibilityTime = m_InvincibilityTime;
  rules.invincibilityCooldown = m_InvincibilityCooldown;
  for (const GameObject* child : GetGameObject().GetChildren()) {
    const auto* box = child->GetComponent<BoxCollider2D>();
    if (box == nullptr || !box->IsTrigger()) {
      continue;
    }
    const Vec2 offset = box->GetOffset() + child->GetTransform().GetLocalPosition();
    const float half = box->GetSize().y * 0.5f;
    if (child->GetComponent<NearGroundSensor>() != nullptr) {
      rules.sensorDepth = -(offset.y - half);
    } else {
      // The danger box: the steed's trigger that is not the ground sensor.
      rules.hitHalfWidth = box->GetSize().x * 0.5f;
      rules.hitBottom = offset.y - half;
      rules.hitTop = offset.y + half;
    }
  }
  return rules;
}

// --- Hooks ------------------------------------------------------------------------------

void Player::KeepPopupLow() {
  GameObject* popup = m_CarrotGetPopup.Get();
  if (popup == nullptr || !m_PopupNoted || !popup->IsActiveSelf()) {
    return;
  }
  Transform& transform = popup->GetTransform();
  const float steedY = GetTransform().GetPosition().y;
  // Its own height above the steed, exactly, unless that is too high.
  const float y = steedY + m_PopupRestY > CARROT_POPUP_HIGHEST ? CARROT_POPUP_HIGHEST - steedY : m_PopupRestY;
  if (transform.GetLocalPosition().y != y) {
    transform.SetLocalPosition({transform.GetLocalPosition().x, y});
  }
}

void Player::Update() {
  StepBlink(GetEngine().GetClock().GetDeltaTime());
  KeepPopupLow();
  if (m_IsDead) {
    return;
  }
  if (Game::IsPaused()) {
    // A press made while paused never outlives the pause (not even one held
    // for the landing).
    m_TryJump = false;
  }
  // On the ground a press is served at once; in the air, once the sensor has
  // touched the ground, it waits for the landing.
  if (m_TryJump && (!m_NearGround || IsGrounded())) {
    Jump();
  }
  if (m_Cooldown > 0.0f) {
    m_Cooldown -= GetEngine().GetClock().GetDeltaTime();
    OnCooldownBarFill.Raise(1.0f - m_Cooldown / m_InvincibilityCooldown);
  }
  Animator* animator = m_Animator.Get();
  const Rigidbody2D* body = m_Rigidbody.Get();
  if (animator != nullptr && body != nullptr) {
    animator->SetFloat(Triggers::Velocity, body->GetVelocity().y);
  }
}

void Player::OnTriggerEnter(GameObject& other) {
  if (m_IsDead) {
    return;
  }
  if (other.CompareTag(Tags::Points)) {
    if (Pickup* apple = other.GetComponentInParent<Pickup>()) {
      apple->OnPickup();
      ++m_ApplesTaken;
      Game::Audio().PlaySound(ESound::Kolva_Point);
      GetPoints(apple->points, true);
    }
  } else if (other.CompareTag(Tags::Powerup)) {
    if (Pickup* carrot = other.GetComponentInParent<Pickup>()) {
      carrot->OnPickup();
      Game::Audio().PlaySound(ESound::Kolva_Powerup_Picked);
      OnScoreChange.Raise(carrot->points);
      EnablePowerup();
    }
  }
  if (other.CompareTag(Tags::Obstacle) || other.CompareTag(Tags::Enemy)) {
    if (!invincibility && !m_Invincibility) {
      m_KilledBy = other.GetName();
      if (const Obstacle* obstacle = other.GetComponentInParent<Obstacle>(); obstacle != nullptr && obstacle->fallsIn) {
        m_FellIntoPit = true;
        m_PitX = obstacle->GetTransform().GetPosition().x;
      }
      Death();
    }
  }
  if (other.CompareTag(Tags::Ground)) {
    m_NearGround = true;
  }
}

void Player::OnCollisionEnter(GameObject& other) {
  if (!m_IsDead && other.CompareTag(Tags::Ground)) {
    Grounded();
  }
}

// --- Timed steps -------------------------------------------------------------------------

void Player::MakeSteps() {
  if (m_GhostHideEvent != nullptr) {
    return;
  }
  // Made through the timer so that each has an id of its own (the powerup
  // expiry keeps the unregistered id), then taken out until needed.
  GlobalTimer& timer = Game::GlobalTimer();
  auto make = [&timer](std::function<void()> callback) {
    std::shared_ptr<DelayedEvent> step = timer.NewDelayedEvent(std::move(callback), 0.0f, false);
    timer.RemoveEvent(step);
    return step;
  };
  m_PopupHideEvent = make(Call<&Player::HidePopup>());
  m_GhostHideEvent = make(Call<&Player::HideGhost>());
  m_FlickerEvent = make(Call<&Player::SpriteFlickering>());
  m_InvincibilityEndEvent = make(Call<&Player::EndInvincibility>());
}

bool Player::IsPending(const std::shared_ptr<DelayedEvent>& event) {
  if (event == nullptr) {
    return false;
  }
  const std::vector<std::shared_ptr<DelayedEvent>>& events = Game::GlobalTimer().GetEvents();
  return std::find(events.begin(), events.end(), event) != events.end();
}

void Player::Restart(const std::shared_ptr<DelayedEvent>& event, float delay) {
  event->SetTimer(delay);
  Game::GlobalTimer().AddDelayedEvent(event);
}

void Player::Register(ComponentRegistry& registry) {
  registry.Register<Player>("Player", [](Player& player, ComponentData& data) {
    const DataNode& json = data.GetNode();
    json.GetFloatInRange("m_JumpHeight", SMALLEST, LARGE, player.m_JumpHeight, Presence::Optional);
    json.GetIntInRange("m_MaxJumps", 0, 100, player.m_MaxJumps, Presence::Optional);
    json.GetIntInRange("m_PowerupTime", 1, 3600, player.m_PowerupTime, Presence::Optional);
    json.GetFloatInRange("m_InvincibilityTime", 0.0f, LARGE, player.m_InvincibilityTime, Presence::Optional);
    json.GetFloatInRange("m_InvincibilityCooldown", SMALLEST, LARGE, player.m_InvincibilityCooldown,
                         Presence::Optional);
    json.GetFloatInRange("m_PointPerSecond", SMALLEST, LARGE, player.m_PointPerSecond, Presence::Optional);
    json.GetFloatInRange("m_PointPerSecondPowerup", SMALLEST, LARGE, player.m_PointPerSecondPowerup,
                         Presence::Optional);
    data.GetComponentRef("m_Rigidbody", player.m_Rigidbody);
    data.GetComponentRef("m_Animator", player.m_Animator);
    data.GetComponentRef("m_SpriteRenderer", player.m_SpriteRenderer);
    data.GetObjectRef("m_CarrotGetPopup", player.m_CarrotGetPopup);
  });
}

}  // namespace kolva
