#include "devtools/AutoplayBot.hpp"

#include <algorithm>
#include <cmath>

#include "core/DelayedEvent.hpp"
#include "core/Game.hpp"
#include "core/PrefabDatabase.hpp"
#include "core/Tags.hpp"
#include "platform/backend/headless/ScriptedInput.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/CircleCollider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiSystem.hpp"
#include "player/Player.hpp"
#include "world/Manticore.hpp"
#include "world/Raven.hpp"
#include "world/World.hpp"

namespace kolva {

namespace {

/// How far the steed may be from where the plan put it before the bot
/// looks again (world units).
constexpr float OFF_PLAN = 0.05f;
/// Objects whose right edge is this far behind the steed are gone for it.
constexpr float BEHIND = 1.0f;
/// Steps a new object may come after the plan's end and still change it
/// (a flight).
constexpr int NEW_OBJECT_LEAD = 60;
/// Steps a plan that met nothing is kept before the bot looks again.
constexpr int IDLE_PLAN_STEPS = 30;
/// The longest reaction the planner can keep the presses of (it takes the
/// presses decided on as 64 bits).
constexpr int MAX_REACTION = 60;
/// The fewest steps between two presses of a person (100 ms: a finger
/// repeats a tap about ten times a second at most).
constexpr int HUMAN_PRESS_GAP = 6;
/// Steps between two taps on a menu button (the screens fade in first).
constexpr std::uint64_t MENU_TAP_PERIOD = 30;
/// The buttons the bot taps out of play: the title's start and the
/// results' retry (by the name of the button or of its holder).
constexpr const char* MENU_BUTTONS[] = {"Start", "Retry"};

/// The world box of the collider on `object`; false when it has none.
bool ColliderBox(const GameObject& object, RunPlanner::Object& out) {
  const Transform& transform = object.GetTransform();
  const Vec2 scale = transform.GetLossyScale();
  Vec2 half;
  Vec2 centre;
  if (const auto* box = object.GetComponent<BoxCollider2D>()) {
    centre = transform.TransformPoint(box->GetOffset());
    half = box->GetSize().Scaled(scale) * 0.5f;
  } else if (const auto* circle = object.GetComponent<CircleCollider2D>()) {
    centre = transform.TransformPoint(circle->GetOffset());
    const float r = circle->GetRadius() * std::max(std::fabs(scale.x), std::fabs(scale.y));
    half = {r, r};
  } else {
    return false;
  }
  half = {std::fabs(half.x), std::fabs(half.y)};
  out.x0 = centre.x - half.x;
  out.x1 = centre.x + half.x;
  out.y0 = centre.y - half.y;
  out.y1 = centre.y + half.y;
  out.y = transform.GetPosition().y;
  return true;
}

/// The right edge of what the screen shows, in world units.
float ViewRight(Engine& engine) {
  const RenderSystem* render = engine.FindSystem<RenderSystem>();
  const Camera* camera = render != nullptr ? render->GetMainCamera() : nullptr;
  const float x = camera != nullptr ? camera->GetTransform().GetPosition().x : 0.0f;
  return x + Camera::VIEW_WIDTH * 0.5f;
}

/// A Start or Retry button on screen that a press can reach.
Button* FindMenuButton(GameObject& object) {
  if (!object.IsActiveInHierarchy()) {
    return nullptr;
  }
  if (Button* button = object.GetComponent<Button>(); button != nullptr && button->IsInteractable()) {
    for (const char* name : MENU_BUTTONS) {
      const GameObject* holder = object.GetParent();
      if (object.GetName() == name || (holder != nullptr && holder->GetName() == name)) {
        return button;
      }
    }
  }
  for (GameObject* child : object.GetChildren()) {
    if (Button* found = FindMenuButton(*child)) {
      return found;
    }
  }
  return nullptr;
}

}  // namespace

AutoplayBot::AutoplayBot(ScriptedInput& input) : m_Input(input) {
  m_Objects.reserve(64);
}

// Nothing to unsubscribe: the engine tears its scene down (the steed and its
// events with it) before its systems, so by now even resolving the handle to
// the steed would read the freed scene.
AutoplayBot::~AutoplayBot() = default;

void AutoplayBot::SetReactionDelay(int steps) {
  m_ReactionDelay = std::clamp(steps, 0, MAX_REACTION);
}

void AutoplayBot::ForgetPlan() {
  m_HavePlan = false;
  m_BookingCount = 0;
  m_NextBooking = 0;
  m_LastObjectCount = 0;
  m_LastFarthest = 0.0f;
}

bool AutoplayBot::Observe(World& world, float steedX) {
  m_Objects.clear();
  const float step = world.IsMoving ? -(world.speed * Engine::FIXED_STEP * world.PowerupSpeedBoost) : 0.0f;
  m_Boost = world.PowerupSpeedBoost;
  m_ClockShift = world.RunClockShift;
  const float behind = steedX - m_Planner.GetRules().hitHalfWidth - BEHIND;
  const bool danger = ReadDangers(world, step, behind);
  ReadPickups(world, step, behind, danger);
  std::sort(m_Objects.begin(), m_Objects.end(),
            [](const RunPlanner::Object& a, const RunPlanner::Object& b) { return a.x0 < b.x0; });
  return NoticeNew(step, steedX);
}

bool AutoplayBot::ReadDangers(World& world, float worldStep, float behind) {
  bool any = false;
  for (auto& entry : world.obstacles.objectPools) {
    for (const Handle<Obstacle>& handle : entry.value.usedObjects) {
      const Obstacle* obstacle = handle.Get();
      RunPlanner::Object o;
      if (obstacle == nullptr || !obstacle->GetGameObject().IsActiveInHierarchy() ||
          !ColliderBox(obstacle->GetGameObject(), o) || o.x1 < behind || o.x0 >= m_ViewRight) {
        continue;
      }
      o.dx = obstacle->SpeedMultiplier * worldStep;
      o.worldStep = worldStep;
      o.ySpeed = obstacle->GetYSpeed();
      o.yMin = obstacle->GetYMin();
      o.yMax = obstacle->GetYMax();
      if (const auto* raven = dynamic_cast<const Raven*>(obstacle)) {
        o.motion = RunPlanner::Motion::Raven;
        o.offset = raven->offset;
      } else if (dynamic_cast<const Manticore*>(obstacle) != nullptr) {
        o.motion = RunPlanner::Motion::Manticore;
      }
      if (worldStep == 0.0f) {
        o.motion = RunPlanner::Motion::Straight;  // a world standing still moves nothing
      }
      any = true;
      m_Objects.push_back(o);
    }
  }
  return any;
}

void AutoplayBot::ReadPickups(World& world, float worldStep, float behind, bool dangerInSight) {
  for (PickupControler* layer : {&world.pickups, &world.powerups}) {
    for (auto& entry : layer->objectPools) {
      for (const Handle<Pickup>& handle : entry.value.usedObjects) {
        const Pickup* pickup = handle.Get();
        RunPlanner::Object o;
        if (pickup == nullptr || !pickup->GetGameObject().IsActiveInHierarchy() ||
            !ColliderBox(pickup->GetGameObject(), o) || o.x1 < behind || o.x0 >= m_ViewRight) {
          continue;
        }
        o.dx = layer->speedMultiplier * worldStep;
        o.danger = false;
        // A carrot speeds the world up, which the plan does not foresee:
        // it is worth a detour only with no danger in sight.
        const bool carrot = pickup->GetGameObject().GetTag() == Tags::Powerup;
        o.value = carrot && dangerInSight ? 0.0f : 1.0f;
        m_Objects.push_back(o);
      }
    }
  }
}

bool AutoplayBot::NoticeNew(float worldStep, float steedX) {
  float farthest = -1e9f;
  for (const RunPlanner::Object& o : m_Objects) {
    farthest = std::max(farthest, o.x1);
  }
  if (m_Objects.empty()) {
    farthest = m_LastFarthest - 1.0f;  // what comes next is new, wherever it stands
  }
  // Something new is in play when one stands farther right than anything
  // did (a pool may hand out the object that just left). It changes the
  // plan at once only when it comes before the plan's end and a flight
  // more; else the next plan sees it in time. A pickup taken or an object
  // gone leaves the plan as it is; a change of speed changes everything.
  bool changed = worldStep != m_LastSpeed;
  m_NewDanger = false;
  const int planLeft = m_HavePlan ? m_PlanSteps - static_cast<int>(m_Step - m_PlanStep) : 0;
  const float reach = steedX + m_Planner.GetRules().hitHalfWidth;
  for (const RunPlanner::Object& o : m_Objects) {
    if (o.x1 <= m_LastFarthest + 1e-3f) {
      continue;
    }
    ++(o.danger ? m_Counters.obstaclesSeen : m_Counters.pickupsSeen);
    m_NewDanger = m_NewDanger || o.danger;
    const float arrival = o.dx < 0.0f ? (o.x0 - reach) / -o.dx : 0.0f;
    changed = changed || arrival < static_cast<float>(planLeft + NEW_OBJECT_LEAD);
  }
  m_LastObjectCount = m_Objects.size();
  m_LastFarthest = farthest;
  m_LastSpeed = worldStep;
  return changed;
}

void AutoplayBot::Replan(Engine& engine, const RunPlanner::Steed& steed, std::uint64_t step) {
  const int reaction = m_Human ? Decide() : m_ReactionDelay;
  // Presses already decided on within the reaction time still come.
  std::uint64_t committed = 0;
  const int firstFree = 1 + reaction;
  for (int i = m_NextBooking; i < m_BookingCount; ++i) {
    const std::uint64_t at = m_Bookings[static_cast<std::size_t>(i)];
    if (at >= step && at < step + static_cast<std::uint64_t>(reaction)) {
      committed |= std::uint64_t{1} << (at - step);
    }
  }
  // The powerup's end slows the world down at a step the bot can see coming
  // (the carrot's glow fades on a clock a player learns).
  int slowDown = -1;
  float factor = 1.0f;
  if (const Player* player = m_Watched.Get(); player != nullptr && m_Boost > 1.0f && player->GetPowerupEvent()) {
    slowDown = static_cast<int>(std::ceil(player->GetPowerupEvent()->GetDelay() / Engine::FIXED_STEP));
    factor = 1.0f / m_Boost;
  }
  m_Planner.SetSlowDown(slowDown, factor);
  const RunPlanner::Result result =
      m_Planner.Plan(steed, m_Objects, engine.GetClock().GetTime() - m_ClockShift, firstFree, committed, step);
  ++m_Counters.plans;
  if (!result.survives) {
    ++m_Counters.hopeless;
  }
  BookPlan(step, step + static_cast<std::uint64_t>(reaction));
  m_PlanStep = step;
  // The end of a plan cut short by the planner's horizon is not to be
  // trusted (what it leads to is not seen): a flight before it, look again.
  const int trusted = result.steps >= RunPlanner::MAX_STEPS ? RunPlanner::MAX_STEPS - NEW_OBJECT_LEAD : result.steps;
  m_PlanSteps = result.meetsSomething ? trusted : std::max(result.steps, IDLE_PLAN_STEPS);
  m_HavePlan = true;
}

int AutoplayBot::Decide() {
  // A person decides a reaction time after what they react to, and now and
  // then misjudges a danger that comes into view.
  const int reaction = std::min(m_Human->DrawReactionSteps(), MAX_REACTION);
  if (m_NewDanger) {
    if (const int misjudged = m_Human->DrawMisjudgement(); misjudged != 0) {
      Misjudge(misjudged);
      ++m_Counters.lapses;
    }
  }
  // Room for the timing error: two standard deviations of it at the
  // world's speed on the first try, one on the second.
  const float error = m_Human->GetProfile().pressSpread * std::fabs(m_LastSpeed) / Engine::FIXED_STEP;
  RunPlanner::Caution caution;
  caution.wideMargin += 2.0f * error;
  caution.safeMargin += error;
  caution.airPressEvery = HUMAN_PRESS_GAP;
  caution.minPressGap = HUMAN_PRESS_GAP;
  m_Planner.SetCaution(caution);
  return reaction;
}

void AutoplayBot::BookPlan(std::uint64_t step, std::uint64_t firstFree) {
  m_BookingCount = 0;
  m_NextBooking = 0;
  for (int i = 0; i < m_Planner.GetPressCount(); ++i) {
    std::uint64_t at = step + static_cast<std::uint64_t>(m_Planner.GetPress(i));
    if (m_Human && at >= firstFree) {
      const auto off = static_cast<std::int64_t>(at) + m_Human->DrawPressError();
      at = static_cast<std::uint64_t>(std::max(off, static_cast<std::int64_t>(firstFree)));
    }
    if (m_BookingCount > 0) {
      // Never two in a step, nor out of order: a hand presses one after
      // the other, a person's no faster than HUMAN_PRESS_GAP.
      const std::uint64_t gap = m_Human ? HUMAN_PRESS_GAP : 1;
      at = std::max(at, m_Bookings[static_cast<std::size_t>(m_BookingCount - 1)] + gap);
    }
    m_Bookings[static_cast<std::size_t>(m_BookingCount++)] = at;
  }
}

void AutoplayBot::Misjudge(int steps) {
  // Taken to arrive later: seen farther off, by the way it moves in a step.
  for (RunPlanner::Object& o : m_Objects) {
    const float shift = -o.dx * static_cast<float>(steps);
    o.x0 += shift;
    o.x1 += shift;
  }
}

void AutoplayBot::Play(Engine& engine, Player& player, World& world, std::uint64_t step) {
  // Read every step: the plan is made with the rules the steed jumps by now.
  if (const JumpRules rules = player.GetJumpRules(); !(rules == m_Planner.GetRules())) {
    m_Planner.SetRules(rules);
  }
  const RunPlanner::Steed steed = ReadSteed(player);
  m_Step = step;
  if (m_Human) {
    m_ViewRight = ViewRight(engine);
  }
  const bool changed = Observe(world, player.GetTransform().GetPosition().x);
  if (MustReplan(changed, steed, step)) {
    Replan(engine, steed, step);
  }
  PressIfDue(step);
}

RunPlanner::Steed AutoplayBot::ReadSteed(const Player& player) const {
  const JumpRules& rules = m_Planner.GetRules();
  RunPlanner::Steed steed;
  const Rigidbody2D* body = player.m_Rigidbody.Get();
  steed.y = player.GetTransform().GetPosition().y;
  steed.v = body != nullptr ? body->GetVelocity().y : 0.0f;
  steed.jumps = player.GetJumpCount();
  if (steed.jumps == 0 && std::fabs(steed.v) < 0.05f && std::fabs(steed.y - rules.ground) < 0.05f) {
    steed.y = rules.ground;  // standing: the body rests within the contact's skin
    steed.v = 0.0f;
  }
  steed.nearGround = player.IsNearGround();
  steed.requestQueued = player.HasJumpRequest();
  steed.cooldown = player.GetCooldown();
  if (player.IsInvincible()) {
    steed.invincibleFor =
        std::max(player.m_InvincibilityTime - (player.m_InvincibilityCooldown - player.GetCooldown()), 0.0f);
  }
  return steed;
}

bool AutoplayBot::MustReplan(bool changed, const RunPlanner::Steed& steed, std::uint64_t step) const {
  if (changed || !m_HavePlan) {
    return true;
  }
  const auto k = static_cast<int>(step - m_PlanStep);
  return k >= m_PlanSteps || std::fabs(m_Planner.GetExpectedY(k) - steed.y) > OFF_PLAN;
}

void AutoplayBot::PressIfDue(std::uint64_t step) {
  while (m_NextBooking < m_BookingCount && m_Bookings[static_cast<std::size_t>(m_NextBooking)] < step) {
    ++m_NextBooking;
  }
  if (m_NextBooking < m_BookingCount && m_Bookings[static_cast<std::size_t>(m_NextBooking)] == step) {
    m_Input.AddKeyPress(step, Key::Space);
    ++m_Counters.jumpPresses;
    ++m_NextBooking;
  }
}

void AutoplayBot::PressMenuButton(Engine& engine, std::uint64_t step) {
  if (step < m_NextMenuTap) {
    return;
  }
  m_NextMenuTap = step + MENU_TAP_PERIOD;
  const UiSystem* ui = engine.FindSystem<UiSystem>();
  if (ui == nullptr) {
    return;
  }
  for (Canvas* canvas : ui->GetCanvases()) {
    if (!canvas->IsActiveAndEnabled()) {
      continue;
    }
    Button* button = FindMenuButton(canvas->GetGameObject());
    const auto* rect = button != nullptr ? button->GetGameObject().GetComponent<RectTransform>() : nullptr;
    if (rect == nullptr) {
      continue;
    }
    const RectF screen = canvas->ToScreen(rect->GetRect());
    const Vec2 centre{screen.x + screen.w * 0.5f, screen.y + screen.h * 0.5f};
    // Tapped only where a press reaches it (not under a fade or a card).
    const GameObject* hit = ui->Raycast(centre);
    if (hit == nullptr || (hit != &button->GetGameObject() && hit->GetComponentInParent<Button>() != button)) {
      continue;
    }
    m_Input.AddPointerPress(step, centre);
    ++m_Counters.buttonTaps;
    return;
  }
}

void AutoplayBot::OnStep(Engine& engine) {
  const std::uint64_t step = engine.GetStepCount();
  if (Game::Instance() == nullptr) {
    return;
  }
  Player* player = Game::Player();
  World* world = Game::World();
  if (player != nullptr && m_Watched.Get() != player) {
    if (Player* old = m_Watched.Get()) {
      old->OnDeath.Unsubscribe<&AutoplayBot::HandleDeath>(this);
    }
    player->OnDeath.Subscribe<&AutoplayBot::HandleDeath>(this);
    m_Watched = Handle<Player>(player);
  }
  if (player != nullptr && !player->IsDead() && world != nullptr && world->GetGameObject().IsActiveInHierarchy()) {
    if (engine.GetClock().GetTimeScale() > 0.0f) {
      Play(engine, *player, *world, step);
    }
    return;
  }
  ForgetPlan();
  PressMenuButton(engine, step);
}

}  // namespace kolva
