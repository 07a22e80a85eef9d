/*
 * Answers what the steed does with short-lived sprites and a camera shake. Each Update compares
 * the steed's death, apple and jump counts with those kept from the step before, ages what is on
 * screen, then starts new effects. Emit takes a free slot from a fixed pool, and StepParticles
 * gives it back when its life is over. Disabling hides everything and restores the camera;
 * destruction removes the pool's objects.
 */
#include "player/RunEffects.hpp"

#include <algorithm>
#include <cmath>

#include "core/Game.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/math/MathF.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "player/Player.hpp"
#include "ui/UI.hpp"
#include "world/World.hpp"

namespace kolva {

namespace {

// LOOKS is read by a Kind's numeric value, so its rows must keep the enum's order, and a new Kind
// needs its row in the same place.
struct Look {
  const char* sprite;
  int sortingLayer;
  int sortingOrder;
};

// Dust in the play layer in front of the fences and pickups; the sparkle
// and the hit over the steed; speed lines behind it.
constexpr std::array<Look, 4> LOOKS = {{
    {"fx/dust", 2, 40},
    {"fx/sparkle", 3, 10},
    {"fx/hit", 3, 20},
    {"fx/speed_line", 2, 35},
}};

/// Seconds between two puffs of running dust, two speed lines.
constexpr float DUST_EVERY = 0.09f;
constexpr float LINE_EVERY = 0.06f;

}  // namespace

const char* RunEffects::SpriteName(Kind kind) {
  const auto k = static_cast<std::size_t>(kind);
  return k < LOOKS.size() ? LOOKS[k].sprite : "";
}

void RunEffects::Register(ComponentRegistry& registry) {
  registry.Register<RunEffects>("RunEffects");
}

bool RunEffects::MakePool() {
  RenderSystem* render = GetEngine().FindSystem<RenderSystem>();
  if (render == nullptr) {
    // m_PoolMade stays false then, so Update tries again on the next step.
    return false;
  }
  for (std::size_t k = 0; k < LOOKS.size(); ++k) {
    m_Sprites[k] = render->GetSprites().Find(LOOKS[k].sprite);
  }
  for (Particle& particle : m_Pool) {
    GameObject& object = GetScene().CreateObject("RunEffect");
    auto& renderer = object.AddComponent<SpriteRenderer>();
    object.SetActive(false);
    particle.object = Handle<GameObject>(&object);
    particle.renderer = Handle<SpriteRenderer>(&renderer);
  }
  return true;
}

float RunEffects::Random01() {
  // xorshift32: the effects' own numbers, the same in a run and its replay.
  m_Seed ^= m_Seed << 13;
  m_Seed ^= m_Seed >> 17;
  m_Seed ^= m_Seed << 5;
  // Dropping 8 bits leaves 24, which a float holds exactly; 16777216 is 2^24, so the largest draw,
  // 16777215 / 16777216, is still below 1.
  return static_cast<float>(m_Seed >> 8) / 16777216.0f;
}

// Starts one effect in the first free slot, passing over a slot whose object or renderer is gone.
// The whole look is set again because the slot may last have shown another kind.
void RunEffects::Emit(Kind kind, Vec2 at, Vec2 velocity, float life, float alpha) {
  const auto k = static_cast<std::size_t>(kind);
  if (m_Sprites[k] == nullptr) {
    return;  // a missing picture: the data check names it
  }
  for (Particle& particle : m_Pool) {
    if (particle.live) {
      continue;
    }
    GameObject* object = particle.object.Get();
    SpriteRenderer* renderer = particle.renderer.Get();
    if (object == nullptr || renderer == nullptr) {
      continue;
    }
    particle.kind = kind;
    particle.live = true;
    particle.age = 0.0f;
    particle.life = life;
    particle.alpha = alpha;
    particle.velocity = velocity;
    renderer->SetSprite(m_Sprites[k]);
    renderer->SetSortingLayer(LOOKS[k].sortingLayer);
    renderer->SetSortingOrder(LOOKS[k].sortingOrder);
    renderer->SetColor({1.0f, 1.0f, 1.0f, alpha});
    object->GetTransform().SetPosition(at);
    object->SetActive(true);
    return;
  }
  // A full pool skips the effect.
}

void RunEffects::StepParticles(float dt) {
  for (Particle& particle : m_Pool) {
    if (!particle.live) {
      continue;
    }
    particle.age += dt;
    GameObject* object = particle.object.Get();
    SpriteRenderer* renderer = particle.renderer.Get();
    // The age test comes before the division below, so a life of 0 ends the particle without
    // dividing by it.
    if (object == nullptr || renderer == nullptr || particle.age >= particle.life) {
      particle.live = false;
      if (object != nullptr) {
        object->SetActive(false);
      }
      continue;
    }
    Transform& transform = object->GetTransform();
    transform.SetPosition(transform.GetPosition() + particle.velocity * dt);
    const float t = particle.age / particle.life;
    // Out quickly at first for the hit and the sparkle, evenly for the rest.
    const float fade =
        particle.kind == Kind::Hit || particle.kind == Kind::Sparkle ? (1.0f - t) * (1.0f - t) : 1.0f - t;
    // Half way through its life a hit of alpha 1 is down to 0.25, while dust of alpha 0.85 is at
    // 0.425.
    renderer->SetColor({1.0f, 1.0f, 1.0f, particle.alpha * fade});
  }
}

void RunEffects::StepShake(float dt) {
  Camera* camera = m_Camera.Get();
  if (m_ShakeTime < 0.0f || camera == nullptr) {
    return;
  }
  m_ShakeTime += dt;
  if (m_ShakeTime >= SHAKE_TIME) {
    StopShake();
    return;
  }
  const float t = m_ShakeTime / SHAKE_TIME;
  const float amplitude = SHAKE_AMPLITUDE * (1.0f - t) * (1.0f - t);
  const Vec2 offset{amplitude * MathF::Sin(m_ShakeTime * 83.0f), amplitude * MathF::Cos(m_ShakeTime * 67.0f)};
  // Offsets from the stored rest position, not the current one, so the steps never add up to a
  // drift. At half time (0.175 s) the amplitude is 0.14 * 0.25 = 0.035.
  camera->GetTransform().SetPosition(m_CameraRest + offset);
}

// Leaves the camera alone unless a shake runs: Update calls this on every step with reduced
// motion, and m_CameraRest only holds for the shake that stored it.
void RunEffects::StopShake() {
  if (m_ShakeTime >= 0.0f) {
    if (Camera* camera = m_Camera.Get()) {
      camera->GetTransform().SetPosition(m_CameraRest);
    }
  }
  m_ShakeTime = -1.0f;
}

void RunEffects::HideAll() {
  for (Particle& particle : m_Pool) {
    if (particle.live) {
      particle.live = false;
      if (GameObject* object = particle.object.Get()) {
        object->SetActive(false);
      }
    }
  }
}

int RunEffects::LiveCount(Kind kind) const {
  return static_cast<int>(
      std::count_if(m_Pool.begin(), m_Pool.end(), [kind](const Particle& p) { return p.live && p.kind == kind; }));
}

void RunEffects::Update() {
  if (!m_PoolMade) {
    m_PoolMade = MakePool();
    m_Player = Handle<Player>(GetGameObject().GetComponent<Player>());
    if (const Player* player = m_Player.Get()) {
      // Starting from the current counts keeps earlier deaths and apples from showing as new.
      m_Deaths = player->GetDeathCount();
      m_Apples = player->GetApplesTaken();
    }
  }
  Player* player = m_Player.Get();
  if (!m_PoolMade || player == nullptr) {
    return;
  }
  const float dt = GetEngine().GetClock().GetDeltaTime();
  const bool dead = player->IsDead();
  const int jumps = player->GetJumpCount();
  // What happened since the last step, read from the steed's counters.
  const bool justDied = player->GetDeathCount() != m_Deaths;
  const bool tookApple = player->GetApplesTaken() != m_Apples;
  const bool landed = !dead && m_LastJumps > 0 && jumps == 0;
  // Stored before the early returns below, so what happens under reduced motion or in a paused
  // step is used up and does not burst out later.
  m_Deaths = player->GetDeathCount();
  m_Apples = player->GetApplesTaken();
  m_LastJumps = jumps;
  if (UI::ReducedMotionNow()) {
    HideAll();
    StopShake();
    return;
  }
  StepParticles(dt);
  StepShake(dt);
  if (dt <= 0.0f) {
    return;  // paused: nothing new
  }

  const World* world = Game::Instance() != nullptr ? Game::World() : nullptr;
  const bool moving = world != nullptr && world->IsMoving;
  // The scroll speed the effects trail back with, 0 while the world stands still. At 4 units a
  // second, running dust moves at -3.6 and a speed line at -9.6.
  const float ground = moving ? world->speed * world->PowerupSpeedBoost : 0.0f;
  const Vec2 hooves = player->GetTransform().GetPosition();

  if (tookApple) {
    // Where the apple met the steed: its head and shoulders.
    Emit(Kind::Sparkle, hooves + Vec2{0.45f, 0.95f}, {-ground * 0.3f, 0.6f}, 0.45f, 1.0f);
  }
  if (landed) {
    for (int i = 0; i < 5; ++i) {
      // One draw sets both place and push, so the puffs spread outward: a side of 0.4 starts 0.36
      // to the right and adds 0.64 to the velocity.
      const float side = Random01() - 0.5f;
      Emit(Kind::Dust, hooves + Vec2{side * 0.9f, 0.1f}, {-ground * 0.8f + side * 1.6f, 0.4f + Random01() * 0.5f},
           0.45f, 0.85f);
    }
  }
  if (justDied) {
    Emit(Kind::Hit, hooves + Vec2{0.55f, 0.75f}, {0.0f, 0.0f}, 0.5f, 1.0f);
    for (int i = 0; i < 4; ++i) {
      const Vec2 velocity{1.0f + Random01(), 0.5f + Random01() * 0.6f};
      const Vec2 at = hooves + Vec2{0.3f + Random01() * 0.6f, 0.1f};
      Emit(Kind::Dust, at, velocity, 0.5f, 0.8f);
    }
    if (m_Camera.Get() == nullptr) {
      if (RenderSystem* render = GetEngine().FindSystem<RenderSystem>()) {
        m_Camera = Handle<Camera>(render->GetMainCamera());
      }
    }
    // A death during a shake must not restart it: the camera is then off its place, and that
    // position would be stored as its rest.
    if (Camera* camera = m_Camera.Get(); camera != nullptr && m_ShakeTime < 0.0f) {
      m_CameraRest = camera->GetTransform().GetPosition();
      m_ShakeTime = 0.0f;
    }
  }
  if (!dead && jumps == 0 && moving) {
    m_DustTimer += dt;
    if (m_DustTimer >= DUST_EVERY) {
      // The excess is dropped, so the interval rounds up to whole steps: at 1/60 s a step, a puff
      // comes every 6 steps (0.1 s).
      m_DustTimer = 0.0f;
      const Vec2 velocity{-ground * 0.9f, 0.3f + Random01() * 0.4f};
      const Vec2 at = hooves + Vec2{-0.35f + Random01() * 0.2f, 0.05f};
      Emit(Kind::Dust, at, velocity, 0.35f, 0.5f);
    }
  }
  if (!dead && player->HasPowerup() && moving) {
    m_LineTimer += dt;
    if (m_LineTimer >= LINE_EVERY) {
      m_LineTimer = 0.0f;
      const Vec2 at{hooves.x + 1.0f + Random01() * 9.0f, hooves.y + 0.2f + Random01() * 2.6f};
      Emit(Kind::SpeedLine, at, {-ground * 2.4f, 0.0f}, 0.4f, 0.85f);
    }
  }
}

void RunEffects::OnDisable() {
  HideAll();
  StopShake();
}

void RunEffects::OnDestroy() {
  // The pool's objects were created in the scene, not under the steed, so they are destroyed here;
  // one already gone is skipped.
  for (Particle& particle : m_Pool) {
    if (GameObject* object = particle.object.Get()) {
      GetScene().Destroy(*object);
    }
  }
}

}  // namespace kolva
