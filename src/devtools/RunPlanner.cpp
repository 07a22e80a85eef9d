#include "devtools/RunPlanner.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/math/MathF.hpp"

namespace kolva {

namespace {

/// Nodes kept per step at most; beyond it the later (busier) ones are
/// dropped, so a plan's cost has a ceiling.
constexpr int LAYER_CAP = 400;
/// Paths in flight whose last jump came in the same step and whose
/// heights are within this band of each other are taken as one.
constexpr float MERGE_HEIGHT = 0.08f;
/// Size of the dedupe table (a power of two, over twice LAYER_CAP).
constexpr int TABLE_SIZE = 2048;
/// The coarse look's grids: a first jump every COARSE_GROUND_EVERY steps,
/// the others every COARSE_AIR_EVERY.
constexpr int COARSE_GROUND_EVERY = 2;
constexpr int COARSE_AIR_EVERY = 6;
/// A multiple of every grid's period.
constexpr int GRID_PERIOD = 6;
/// How far ahead of what comes near a press is worth trying, in tenths of
/// a jump's steps from press to landing: a first jump pressed more than a
/// flight and a fifth before has landed by then, a double jump or a glitch
/// more than nine tenths of a flight before is spent too early.
constexpr int FIRST_JUMP_REACH_TENTHS = 12;
constexpr int AIR_PRESS_REACH_TENTHS = 9;
/// Two touching physics boxes are this far apart (each polygon's skin).
constexpr float SKIN = 0.02f;
/// The reach of the steed's column, beyond its danger box, that counts as
/// "near" for the contact window.
constexpr float REACH = 0.3f;
/// What a press costs a plan: of two plans taking the same pickups, the one
/// with fewer presses wins.
constexpr float PRESS_COST = 0.01f;
/// What spending the glitch's invincibility costs a plan (more than a
/// pickup is worth).
constexpr float READY_GLITCH_COST = 1.5f;

std::uint32_t Bits(float f) {
  std::uint32_t u = 0;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

}  // namespace

RunPlanner::RunPlanner()
    : m_Frames(static_cast<std::size_t>(MAX_STEPS) * MAX_OBJECTS),
      m_Table(TABLE_SIZE, -1),
      m_TableStamp(TABLE_SIZE, 0) {
  m_Layers.resize(MAX_STEPS + 1);
  for (std::vector<Node>& layer : m_Layers) {
    layer.reserve(LAYER_CAP);
  }
  SetRules(m_Rules);
}

void RunPlanner::PredictFrames(const std::vector<Object>& objects, double time, int steps) {
  m_ObjectCount = static_cast<int>(std::min<std::size_t>(objects.size(), MAX_OBJECTS));
  m_FirstContact = MAX_STEPS;
  m_LastContact = -1;
  std::fill(m_Near.begin(), m_Near.end(), 0u);
  m_DangerMask = 0;
  const float reachX0 = m_Rules.steedX - m_Rules.hitHalfWidth - REACH;
  const float reachX1 = m_Rules.steedX + m_Rules.hitHalfWidth + REACH;
  for (int i = 0; i < m_ObjectCount; ++i) {
    const Object& o = objects[static_cast<std::size_t>(i)];
    m_Danger[static_cast<std::size_t>(i)] = o.danger;
    m_DangerMask |= o.danger ? 1u << static_cast<unsigned>(i) : 0u;
    m_Value[static_cast<std::size_t>(i)] = o.value;
    const float below = o.y - o.y0;  // the collider's bottom and top from the object's position
    const float above = o.y1 - o.y;
    float y = o.y;
    float ySpeed = o.ySpeed;
    float dx = 0.0f;
    for (int k = 0; k < steps; ++k) {
      if (k > 0) {
        // The update of step k − 1 moved it (slower once the powerup is over).
        const float factor = k - 1 >= m_SlowDownStep ? m_SlowDownFactor : 1.0f;
        dx += o.dx * factor;
        if (o.motion == Motion::Manticore) {
          y += ySpeed * o.worldStep * factor;
          if (y <= o.yMin * 1.5f || y >= o.yMax * 2.0f) {
            ySpeed = -ySpeed;
          }
        } else if (o.motion == Motion::Raven) {
          const auto t = static_cast<float>(time + static_cast<double>(k - 1) * m_Rules.fixedStep);
          const float s = (MathF::Sin(t * o.ySpeed + o.offset) + 1.0f) * 0.5f;  // as the raven moves
          y = o.yMin + (o.yMax - o.yMin) * std::clamp(s, 0.0f, 1.0f);
        }
      }
      Box& box = m_Frames[static_cast<std::size_t>(k) * MAX_OBJECTS + static_cast<std::size_t>(i)];
      box = {o.x0 + dx, o.x1 + dx, y - below, y + above};
      if (box.x0 < reachX1 && box.x1 > reachX0) {
        m_FirstContact = std::min(m_FirstContact, k);
        m_LastContact = std::max(m_LastContact, k);
        m_Near[static_cast<std::size_t>(k)] |= 1u << static_cast<unsigned>(i);
      }
    }
  }
  int next = MAX_STEPS * 2;
  for (int k = MAX_STEPS - 1; k >= 0; --k) {
    if (m_Near[static_cast<std::size_t>(k)] != 0) {
      next = k;
    }
    m_NextContact[static_cast<std::size_t>(k)] = next;
  }
}

bool RunPlanner::Hits(const Node& node, int step, float margin) const {
  const float x0 = m_Rules.steedX - m_Rules.hitHalfWidth - SKIN - margin;
  const float x1 = m_Rules.steedX + m_Rules.hitHalfWidth + SKIN + margin;
  const float y0 = node.y + m_Rules.hitBottom - SKIN - margin;
  const float y1 = node.y + m_Rules.hitTop + SKIN + margin;
  const Box* frame = &m_Frames[static_cast<std::size_t>(step) * MAX_OBJECTS];
  for (std::uint32_t near = m_Near[static_cast<std::size_t>(step)] & m_DangerMask; near != 0; near &= near - 1) {
    const Box& b = frame[std::countr_zero(near)];
    if (x0 < b.x1 && b.x0 < x1 && y0 < b.y1 && b.y0 < y1) {
      return true;
    }
  }
  return false;
}

void RunPlanner::Take(Node& node, int step) const {
  const float x0 = m_Rules.steedX - m_Rules.hitHalfWidth;
  const float x1 = m_Rules.steedX + m_Rules.hitHalfWidth;
  const float y0 = node.y + m_Rules.hitBottom;
  const float y1 = node.y + m_Rules.hitTop;
  const Box* frame = &m_Frames[static_cast<std::size_t>(step) * MAX_OBJECTS];
  for (std::uint32_t near = m_Near[static_cast<std::size_t>(step)] & ~m_DangerMask & ~node.taken; near != 0;
       near &= near - 1) {
    const int i = std::countr_zero(near);
    const std::uint32_t bit = 1u << static_cast<unsigned>(i);
    const Box& b = frame[i];
    if (x0 < b.x1 && b.x0 < x1 && y0 < b.y1 && b.y0 < y1) {
      node.taken |= bit;
      node.value += m_Value[static_cast<std::size_t>(i)];
    }
  }
}

void RunPlanner::Push(int layer, const Node& node) {
  std::vector<Node>& nodes = m_Layers[static_cast<std::size_t>(layer)];
  // Two paths meet where they stand at rest (on the ground, after a glitch),
  // and all but meet in flight when the last jump came in the same step
  // (the same velocity) at much the same height: one of them stands for
  // both, the one that took more.
  // With a gap between presses longer than the game's own, paths that
  // pressed more or less lately are told apart while it lasts.
  const bool atRest = node.v == 0.0f;
  const auto band = static_cast<std::int32_t>(std::floor(node.y / MERGE_HEIGHT));
  const int gap = m_Caution.minPressGap;
  const auto recency = [gap](const Node& n) { return gap > 2 ? std::min<int>(n.sincePress, gap) : 0; };
  std::uint32_t h = Bits(node.v) * 0x85EBCA77u ^ static_cast<std::uint32_t>(node.jumps) * 0xC2B2AE3Du ^
                    static_cast<std::uint32_t>(node.invUntil) * 0x27D4EB2Fu ^
                    static_cast<std::uint32_t>(node.pending) * 0x165667B1u ^
                    static_cast<std::uint32_t>(recency(node)) * 0x61C88647u;
  h ^= atRest ? Bits(node.y) * 0x9E3779B1u : static_cast<std::uint32_t>(band) * 0x9E3779B1u;
  for (;; ++h) {
    const std::size_t at = h & (TABLE_SIZE - 1);
    std::int16_t& slot = m_Table[at];
    if (m_TableStamp[at] != m_Stamp) {
      m_TableStamp[at] = m_Stamp;
      slot = -1;
    }
    if (slot < 0) {
      if (static_cast<int>(nodes.size()) < LAYER_CAP) {
        slot = static_cast<std::int16_t>(nodes.size());
        nodes.push_back(node);
      }
      return;
    }
    Node& other = nodes[static_cast<std::size_t>(slot)];
    const bool same = atRest ? other.y == node.y
                             : other.v != 0.0f && static_cast<std::int32_t>(std::floor(other.y / MERGE_HEIGHT)) == band;
    if (same && other.v == node.v && other.jumps == node.jumps && other.invUntil == node.invUntil &&
        other.pending == node.pending && recency(other) == recency(node)) {
      if (node.value > other.value) {
        other = node;
      }
      return;
    }
  }
}

RunPlanner::Result RunPlanner::Search(const Steed& steed, const Pass& pass) {
  StartLayers(steed, pass.steps);
  int reached = 0;
  for (int k = 0; k < pass.steps; ++k) {
    ExpandLayer(steed, pass, k);
    if (m_Layers[static_cast<std::size_t>(k) + 1].empty()) {
      break;
    }
    reached = k + 1;
  }
  const int best = BestNode(reached);
  ReadPlan(reached, best);
  const Node& end = m_Layers[static_cast<std::size_t>(reached)][static_cast<std::size_t>(best)];
  Result result;
  result.survives = reached == pass.steps;
  result.steps = pass.steps;
  result.pickups = std::popcount(end.taken);
  result.usesInvincibility = pass.withInvincibility && end.invUntil > m_Layers[0].front().invUntil;
  result.meetsSomething = m_LastContact >= 0;
  return result;
}

void RunPlanner::StartLayers(const Steed& steed, int steps) {
  for (int k = 0; k <= steps; ++k) {
    m_Layers[static_cast<std::size_t>(k)].clear();
  }
  Node start{};
  start.y = steed.y;
  start.v = steed.v;
  start.parent = -1;
  start.sincePress = 255;
  start.jumps = static_cast<std::uint8_t>(std::clamp(steed.jumps, 0, 255));
  start.invUntil = static_cast<std::int16_t>(std::lround(steed.invincibleFor / m_Rules.fixedStep));
  m_Layers[0].push_back(start);
}

void RunPlanner::ExpandLayer(const Steed& steed, const Pass& pass, int k) {
  ++m_Stamp;  // empties the dedupe table
  const std::vector<Node>& layer = m_Layers[static_cast<std::size_t>(k)];
  for (std::size_t index = 0; index < layer.size(); ++index) {
    Node n = layer[index];
    n.parent = static_cast<std::int16_t>(index);
    const int sincePress = n.sincePress;
    n.sincePress = static_cast<std::uint8_t>(std::min(sincePress + 1, 255));
    if (!LivesThrough(n, k, pass.margin)) {
      continue;
    }
    const bool nearGround = SensorHolds(n, k, steed);
    const Choice choice = Choose(n, k, steed, pass, nearGround, sincePress);
    if (choice.wait) {
      Push(k + 1, n);
    }
    if (choice.press) {
      Push(k + 1, Pressed(n, k, nearGround, pass.withInvincibility));
    }
  }
}

bool RunPlanner::LivesThrough(Node& node, int k, float margin) const {
  // The physics of step k: contacts begin where the last step left the
  // steed and the objects, then the body moves.
  if (k >= node.invUntil && Hits(node, k, margin)) {
    return false;
  }
  Take(node, k);
  if (m_Rules.Fall(node.y, node.v)) {
    node.jumps = 0;
    if (node.pending) {  // a press held by the ground sensor is served by the landing
      node.pending = false;
      node.v = m_Rules.jumpVelocity;
      node.jumps = 1;
    }
  }
  return true;
}

bool RunPlanner::SensorHolds(const Node& node, int k, const Steed& steed) const {
  return (k == 0 && steed.nearGround && steed.jumps > 0) ||
         (node.jumps > 0 && node.v < 0.0f && node.y - m_Rules.sensorDepth < m_Rules.ground + SKIN * 2.0f);
}

RunPlanner::Choice RunPlanner::Choose(const Node& node, int k, const Steed& steed, const Pass& pass, bool nearGround,
                                      int sincePress) const {
  // The update of step k serves a press booked in step k − 1.
  if (k == 0) {
    return {!steed.requestQueued, steed.requestQueued};
  }
  if (k < pass.firstFreeStep) {
    const bool decided = (pass.committed >> static_cast<unsigned>(k - 1) & 1u) != 0;
    return {!decided, decided};
  }
  if (nearGround || node.pending || sincePress < m_Caution.minPressGap || k > m_LastContact) {
    return {true, false};
  }
  // A press is worth trying only when something comes near before the
  // flight it starts is over.
  const int untilContact = m_NextContact[static_cast<std::size_t>(k)] - k;
  const bool free = k == pass.firstFreeStep;
  if (node.jumps == 0) {
    return {true, untilContact <= m_LongestFlight && (free || (k + m_Phase) % m_GroundEvery == 0)};
  }
  if (node.jumps <= m_Rules.maxJumps) {
    return {true, untilContact <= m_AirPressReach && (free || (k + m_Phase) % m_AirEvery == 0)};
  }
  return {true, false};
}

RunPlanner::Node RunPlanner::Pressed(Node node, int k, bool nearGround, bool withInvincibility) const {
  node.sincePress = 1;
  node.value -= PRESS_COST;
  if (nearGround) {
    node.pending = true;
  } else if (node.jumps < m_Rules.maxJumps) {
    node.v = m_Rules.jumpVelocity;
    ++node.jumps;
  } else if (node.jumps == m_Rules.maxJumps) {
    node.y = m_Rules.ground;
    node.v = 0.0f;
    ++node.jumps;
    if (k >= m_CooldownSteps) {
      // A glitch with no cooldown running spends the invincibility, which a
      // good player keeps for what nothing else clears.
      node.value -= READY_GLITCH_COST;
      if (withInvincibility && node.invUntil <= 0) {
        node.invUntil = static_cast<std::int16_t>(k + 1 + m_InvincibleSteps);
      }
    }
  }
  return node;
}

int RunPlanner::BestNode(int layer) const {
  const std::vector<Node>& nodes = m_Layers[static_cast<std::size_t>(layer)];
  int best = 0;
  for (int i = 1; i < static_cast<int>(nodes.size()); ++i) {
    const Node& a = nodes[static_cast<std::size_t>(i)];
    const Node& b = nodes[static_cast<std::size_t>(best)];
    if (a.value > b.value + 1e-4f || (a.value > b.value - 1e-4f && a.y < b.y)) {
      best = i;
    }
  }
  return best;
}

void RunPlanner::ReadPlan(int layer, int index) {
  m_PressCount = 0;
  for (int l = layer; l >= 1; --l) {
    const Node& n = m_Layers[static_cast<std::size_t>(l)][static_cast<std::size_t>(index)];
    m_ExpectedY[static_cast<std::size_t>(l)] = n.y;
    // Served in the update of step l − 1: booked in step l − 2 (in step 0's
    // update it is the press already waiting).
    if (n.sincePress == 1 && l >= 2) {
      m_Presses[static_cast<std::size_t>(m_PressCount++)] = l - 2;
    }
    index = n.parent;
  }
  std::reverse(m_Presses.begin(), m_Presses.begin() + m_PressCount);
}

void RunPlanner::SetRules(const JumpRules& rules) {
  m_Rules = rules;
  // A press is served in the update of the step after it.
  const int pressToLanding = m_Rules.FlightSteps() + 1;
  m_LongestFlight = pressToLanding * FIRST_JUMP_REACH_TENTHS / 10;
  m_AirPressReach = pressToLanding * AIR_PRESS_REACH_TENTHS / 10;
}

void RunPlanner::SetCaution(const Caution& caution) {
  m_Caution = caution;
  m_Caution.airPressEvery = std::max(caution.airPressEvery, 1);
  m_Caution.minPressGap = std::clamp(caution.minPressGap, 2, 255);
}

void RunPlanner::SetSlowDown(int step, float factor) {
  m_SlowDownStep = step < 0 ? MAX_STEPS : step;
  m_SlowDownFactor = factor;
}

RunPlanner::Result RunPlanner::Plan(const Steed& steed, const std::vector<Object>& objects, double time,
                                    int firstFreeStep, std::uint64_t committed, std::uint64_t stepNumber) {
  // Every grid's period divides GRID_PERIOD, so plans made in any two steps
  // try presses on the same steps of the run.
  m_Phase = static_cast<int>(stepNumber % GRID_PERIOD);
  PredictFrames(objects, time, MAX_STEPS);
  m_CooldownSteps = static_cast<int>(std::ceil(std::max(steed.cooldown, 0.0f) / m_Rules.fixedStep));
  m_InvincibleSteps = static_cast<int>(std::lround(m_Rules.invincibilityTime / m_Rules.fixedStep));
  // Long enough to see the last object that comes near pass, and the
  // committed presses served.
  const int steps = std::clamp(std::max(m_LastContact + 2, firstFreeStep + 1), 1, MAX_STEPS);
  // A coarse look first (most of what comes is a fence or two), then every
  // press a player could make, with less and less room.
  m_GroundEvery = COARSE_GROUND_EVERY;
  m_AirEvery = COARSE_AIR_EVERY;
  const float wide = m_Caution.wideMargin;
  const float safe = m_Caution.safeMargin;
  Result result = Search(steed, {steps, firstFreeStep, committed, false, wide});
  m_GroundEvery = 1;
  m_AirEvery = m_Caution.airPressEvery;
  // The invincibility with room to spare is safer than a squeeze through
  // with none.
  for (const auto& [withInvincibility, margin] : {std::pair{false, wide}, std::pair{false, safe}, std::pair{true, safe},
                                                  std::pair{false, 0.0f}, std::pair{true, 0.0f}}) {
    if (result.survives) {
      break;
    }
    result = Search(steed, {steps, firstFreeStep, committed, withInvincibility, margin});
  }
  return result;
}

}  // namespace kolva
