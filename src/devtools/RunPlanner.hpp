#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "player/JumpRules.hpp"

namespace kolva {

/// The autoplay bot's look ahead: given the steed as it stands and what is
/// coming at it, finds the presses that live through the next steps and take
/// the most pickups on the way, as a good player would see them.
///
/// Time is counted in fixed steps from the step being planned (step 0, whose
/// input has not been latched yet). Within a step the game runs the physics
/// first (the steed falls or rises, contacts begin against the objects where
/// the last update left them), then the updates (a jump request made in the
/// step before is served, the world moves its objects). A press booked in
/// step k is therefore served in the update of step k + 1.
///
/// The steed is stepped by the rules of its jump (JumpRules, the ones the
/// steed itself jumps by): it falls as the physics world steps a body, lands
/// on the walking line, and its danger box is tested against every danger's
/// collider once a step. A jump sets the vertical velocity to the launch
/// speed whatever it was; the press after the last jump is the glitch (back
/// on the walking line, still), which makes the steed invincible when no
/// cooldown runs. A press while the ground sensor already touches the ground
/// waits for the landing; the planner never makes one there.
///
/// Everything is preallocated at construction: a plan allocates nothing.
/// Not thread-safe; one planner per bot.
class RunPlanner final {
 public:
  /// Steps looked ahead at most (2.5 s).
  static constexpr int MAX_STEPS = 150;
  /// Objects taken into account at most (the nearest ones are given first).
  static constexpr int MAX_OBJECTS = 24;

  /// The steed at the start of the plan (after the last step).
  struct Steed {
    float y = -3.0f;  ///< the hooves
    float v = 0.0f;   ///< vertical velocity
    int jumps = 0;
    bool nearGround = false;     ///< the ground sensor has touched the ground since take-off
    bool requestQueued = false;  ///< a press waits to be served in step 0's update (or at the landing)
    float cooldown = 0.0f;       ///< seconds of glitch cooldown left
    float invincibleFor = 0.0f;  ///< seconds of invincibility left
  };

  /// How an object moves from one update to the next.
  enum class Motion : std::uint8_t {
    Straight,   ///< along x only
    Manticore,  ///< climbs and dives between its scaled bounds
    Raven,      ///< bobs on the sine of the game clock
  };

  /// An object on its way: a danger or a pickup.
  struct Object {
    /// The collider's world box now.
    float x0 = 0.0f, x1 = 0.0f, y0 = 0.0f, y1 = 0.0f;
    /// The object's own position now (the collider moves with it).
    float y = 0.0f;
    /// Signed x move per update (negative: to the left).
    float dx = 0.0f;
    Motion motion = Motion::Straight;
    /// The obstacle's vertical motion (see Manticore and Raven).
    float ySpeed = 0.0f, yMin = 0.0f, yMax = 0.0f, offset = 0.0f;
    /// The world's signed scroll step (the manticore climbs by ySpeed × it).
    float worldStep = 0.0f;
    /// Worth of taking it: 0 for a danger, more for what is worth a detour.
    float value = 0.0f;
    bool danger = true;
  };

  /// What a plan found.
  struct Result {
    /// Whether some presses live through every step looked at.
    bool survives = false;
    /// Steps looked at (the plan covers steps 0 to steps − 1).
    int steps = 0;
    /// Pickups the plan takes.
    int pickups = 0;
    /// Whether the plan counts on the glitch's invincibility.
    bool usesInvincibility = false;
    /// Whether anything comes near the steed within MAX_STEPS.
    bool meetsSomething = false;
  };

  RunPlanner();

  /// The rules of the steed's jump (Player::GetJumpRules); set before
  /// planning, and again whenever they may have changed.
  void SetRules(const JumpRules& rules);
  const JumpRules& GetRules() const { return m_Rules; }

  /// How carefully plans keep clear of the dangers: the room kept around
  /// the steed's danger box first, and when that finds no way through; and
  /// the grid double jumps and glitches are tried on (a step in this many:
  /// 1, 2, 3 or 6, so that plans made in any two steps try the same ones).
  /// The defaults are the bot's; a person keeps more room, for the error of
  /// their own timing, and cannot press as fast.
  struct Caution {
    float wideMargin = 0.2f;
    float safeMargin = 0.06f;
    int airPressEvery = 3;
    /// The fewest steps from one press to the next (2: never in two steps
    /// running, as the game serves one press a step).
    int minPressGap = 2;
  };
  /// For the next plans.
  void SetCaution(const Caution& caution);
  const Caution& GetCaution() const { return m_Caution; }

  /// The world slows down by `factor` from the update of step `step` on
  /// (the powerup's end); a `step` below 0: it does not. For the next plans.
  void SetSlowDown(int step, float factor);

  /// Plans from `steed` against `objects` (nearest first; those beyond
  /// MAX_OBJECTS are not seen), with the game clock at `time` in step 0's
  /// update. No new press is made before step `firstFreeStep`; before it
  /// the presses are those of `committed` (bit k: a press booked in step k),
  /// as a player who has already decided cannot take them back. Fills the
  /// press steps of the best plan, read with GetPressCount / GetPress.
  /// `stepNumber` numbers the planned step in the run: presses are tried on
  /// a grid of steps of the run (and in the first free step), so that plans
  /// made a step apart try the same ones.
  Result Plan(const Steed& steed, const std::vector<Object>& objects, double time, int firstFreeStep,
              std::uint64_t committed, std::uint64_t stepNumber = 0);

  /// The presses of the last plan, by the step they are booked in (0 the
  /// planned step), in order.
  int GetPressCount() const { return m_PressCount; }
  int GetPress(int i) const { return m_Presses[static_cast<std::size_t>(i)]; }

  /// Where the plan expects the steed after step `k`'s update (for checking
  /// that the game goes as planned).
  float GetExpectedY(int k) const { return m_ExpectedY[static_cast<std::size_t>(k)]; }

 private:
  struct Node {
    float y;
    float v;
    std::int16_t parent;
    std::uint8_t jumps;
    std::uint8_t sincePress;  // steps since a press was served (1: in the update before this node), at most 255
    bool pending;             // a press waits for the landing (the ground sensor held it)
    std::int16_t invUntil;    // invincible in steps before this one
    std::uint32_t taken;      // pickups taken, by bit
    float value;
  };
  struct Box {
    float x0, x1, y0, y1;
  };

  /// What one search may do: how far it looks, the presses it must keep,
  /// whether it may count on the invincibility, the room it keeps.
  struct Pass {
    int steps;
    int firstFreeStep;
    std::uint64_t committed;
    bool withInvincibility;
    float margin;
  };
  /// Whether a node may go on without a press, and whether it may press.
  struct Choice {
    bool wait;
    bool press;
  };

  /// One search over every press pattern the pass allows, step by step.
  Result Search(const Steed& steed, const Pass& pass);
  /// Empties the layers of the last search and puts the steed as it stands
  /// in the first.
  void StartLayers(const Steed& steed, int steps);
  /// Every node of layer `k` through step `k`, into layer `k` + 1.
  void ExpandLayer(const Steed& steed, const Pass& pass, int k);
  /// Step `k`'s physics for `node`: false when a danger touches it, else it
  /// takes what it touches and falls (a press held by the ground sensor is
  /// served by the landing).
  bool LivesThrough(Node& node, int k, float margin) const;
  /// Whether the ground sensor touches the ground after step `k`'s physics.
  bool SensorHolds(const Node& node, int k, const Steed& steed) const;
  /// The presses worth trying in step `k`'s update: those already decided
  /// on before the first free step, afterwards one on the grid when
  /// something comes near before the flight it starts is over.
  Choice Choose(const Node& node, int k, const Steed& steed, const Pass& pass, bool nearGround, int sincePress) const;
  /// `node` after a press served in step `k`'s update: held for the
  /// landing, a jump, or the glitch (spending the invincibility when no
  /// cooldown runs).
  Node Pressed(Node node, int k, bool nearGround, bool withInvincibility) const;
  /// The best node of layer `layer`: the most taken, then the lowest (a
  /// steed near the ground is ready for what comes next).
  int BestNode(int layer) const;
  /// Fills m_Frames with every object's box in every step.
  void PredictFrames(const std::vector<Object>& objects, double time, int steps);
  bool Hits(const Node& node, int step, float margin) const;
  void Take(Node& node, int step) const;
  /// Adds `node` to layer `layer`, or keeps the better of it and an equal one.
  void Push(int layer, const Node& node);
  void ReadPlan(int layer, int index);

  JumpRules m_Rules;
  Caution m_Caution;
  int m_ObjectCount = 0;
  std::array<bool, MAX_OBJECTS> m_Danger{};
  std::array<float, MAX_OBJECTS> m_Value{};
  std::uint32_t m_DangerMask = 0;
  /// Per step, the objects (by bit) that can touch the steed's column then.
  std::array<std::uint32_t, MAX_STEPS> m_Near{};
  /// Per step, the first step from it on with something near (beyond
  /// MAX_STEPS when none).
  std::array<int, MAX_STEPS> m_NextContact{};
  int m_SlowDownStep = MAX_STEPS;
  float m_SlowDownFactor = 1.0f;
  int m_Phase = 0;            // the planned step's place in the grids' period
  int m_GroundEvery = 1;      // first jumps are tried every this many steps
  int m_AirEvery = 3;         // double jumps and glitches every this many
  std::vector<Box> m_Frames;  // MAX_STEPS × MAX_OBJECTS
  /// The first and last steps in which some object can meet the steed's
  /// reach (column x range, any height).
  int m_FirstContact = 0;
  int m_LastContact = -1;
  int m_CooldownSteps = 0;
  int m_InvincibleSteps = 0;
  /// A first jump this many steps or more before anything comes near has
  /// landed by then; a double jump or a glitch this many is pointless too.
  int m_LongestFlight = 60;
  int m_AirPressReach = 45;
  std::vector<std::vector<Node>> m_Layers;  // MAX_STEPS + 1 layers
  std::vector<std::int16_t> m_Table;        // the dedupe table of the layer being filled
  std::vector<std::uint32_t> m_TableStamp;  // a slot is empty unless its stamp is m_Stamp
  std::uint32_t m_Stamp = 0;
  std::array<int, MAX_STEPS> m_Presses{};
  int m_PressCount = 0;
  std::array<float, MAX_STEPS + 1> m_ExpectedY{};
};

}  // namespace kolva
