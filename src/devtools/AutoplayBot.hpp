#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "devtools/HumanPlayer.hpp"
#include "devtools/RunPlanner.hpp"
#include "platform/engine/EngineSystem.hpp"
#include "platform/scene/Handle.hpp"

namespace kolva {

class Player;
class ScriptedInput;
class World;

/// The autoplay bot (--autoplay): plays as a good player would, through the
/// same input path as a person. It only books presses into the scripted
/// input (a Space press to jump, a tap on a button), so whatever it does is
/// recorded by --record like a person's play and replays exactly without it.
///
/// Each step it looks at the scene as a player looks at the screen: the
/// steed (height, vertical velocity, jumps made, cooldown), every obstacle,
/// creature and pickup in play (position, collider, speed factor, the
/// creatures' vertical motion) and the world's speed. It never reads the
/// random source. With the steed in play it plans with RunPlanner, which
/// steps the steed's real jump, and books the plan's presses; it plans
/// again when something new comes into play, a pickup is taken, the speed
/// changes or the steed is not where the plan put it. Out of play it taps
/// the title's start button and the results' retry button, so it plays run
/// after run.
///
/// The reaction delay (SetReactionDelay) makes it a slower player: what it
/// sees in a step changes its presses only that many steps later, while the
/// presses it has already decided on still come. PlayAs makes it a person
/// of a skill (HumanPlayer): it sees only what is on the screen, each plan
/// is a decision made a reaction time late (drawn per decision), some
/// decisions misjudge what comes, and every press comes off its step by a
/// timing error.
///
/// Add it in StepPhase::Input before the ScriptedInput it books into, so a
/// press booked for the step being run is queued in that step. Both are
/// engine systems and live as long as the engine. Main thread only.
class AutoplayBot final : public EngineSystem {
 public:
  /// `input` must outlive the bot (both are the engine's).
  explicit AutoplayBot(ScriptedInput& input);
  ~AutoplayBot() override;

  /// Steps between seeing something and pressing for it (0: at once).
  void SetReactionDelay(int steps);
  int GetReactionDelay() const { return m_ReactionDelay; }
  /// Plays as `human` from now on (its reaction times in place of the
  /// reaction delay).
  void PlayAs(const HumanPlayer& human) { m_Human = human; }
  /// The person it plays as, if any.
  const HumanPlayer* GetHuman() const { return m_Human ? &*m_Human : nullptr; }

  /// What the bot has done, for the difficulty report and benchmarks.
  struct Counters {
    std::uint64_t plans = 0;          ///< plans made
    std::uint64_t jumpPresses = 0;    ///< Space presses booked
    std::uint64_t buttonTaps = 0;     ///< taps on the title's and results' buttons
    std::uint64_t hopeless = 0;       ///< plans that found no way through
    std::uint64_t obstaclesSeen = 0;  ///< obstacles and creatures that came into play
    std::uint64_t pickupsSeen = 0;    ///< apples and carrots that came into play
    std::uint64_t deaths = 0;         ///< times the steed died while the bot played
    std::uint64_t lapses = 0;         ///< decisions that misjudged what came (as a person)
  };
  const Counters& GetCounters() const { return m_Counters; }

  void OnStep(Engine& engine) override;

 private:
  void Play(Engine& engine, Player& player, World& world, std::uint64_t step);
  /// The steed as the planner takes it: where it stands and what it may do.
  RunPlanner::Steed ReadSteed(const Player& player) const;
  /// Fills m_Objects with what is in play ahead of the steed, nearest
  /// first; returns whether something new came into play since last step.
  bool Observe(World& world, float steedX);
  /// The obstacles and creatures in play ahead of `behind`, into m_Objects;
  /// true when there is one.
  bool ReadDangers(World& world, float worldStep, float behind);
  /// The apples and carrots in play ahead of `behind`, into m_Objects; a
  /// carrot is worth nothing while a danger is in sight.
  void ReadPickups(World& world, float worldStep, float behind, bool dangerInSight);
  /// Whether what is in play now changes the plan: a new object that comes
  /// before the plan's end and a flight more, or a change of speed. Counts
  /// the new objects; m_NewDanger says whether one of them is a danger.
  bool NoticeNew(float worldStep, float steedX);
  /// Whether the plan must be made again this step.
  bool MustReplan(bool changed, const RunPlanner::Steed& steed, std::uint64_t step) const;
  /// Books the press the plan has for `step`, if any.
  void PressIfDue(std::uint64_t step);
  /// The presses of the plan just made, by absolute step, into m_Bookings:
  /// as a person, those from `firstFree` on come off by a timing error
  /// (never sooner than `firstFree`, never two in a step).
  void BookPlan(std::uint64_t step, std::uint64_t firstFree);
  /// As a person in a lapse: what is seen taken to arrive `steps` later
  /// (earlier when negative).
  void Misjudge(int steps);
  void Replan(Engine& engine, const RunPlanner::Steed& steed, std::uint64_t step);
  /// As a person: the reaction time of this decision, whether it misjudges
  /// (only a decision on a danger that came into view may), and the room
  /// the plan keeps for the timing error at the world's speed now.
  int Decide();
  void PressMenuButton(Engine& engine, std::uint64_t step);
  void ForgetPlan();
  void HandleDeath() { ++m_Counters.deaths; }

  ScriptedInput& m_Input;
  RunPlanner m_Planner;
  int m_ReactionDelay = 0;
  std::optional<HumanPlayer> m_Human;
  /// The right edge of the view in world units, as a person sees it (set
  /// each step when playing as one).
  float m_ViewRight = 1e9f;
  /// A danger came into view this step.
  bool m_NewDanger = false;
  std::vector<RunPlanner::Object> m_Objects;  // reserved once
  /// The presses decided on, by absolute step, in order (m_NextBooking the
  /// first not made yet).
  std::array<std::uint64_t, RunPlanner::MAX_STEPS> m_Bookings{};
  int m_BookingCount = 0;
  int m_NextBooking = 0;
  std::uint64_t m_Step = 0;      ///< the step being played
  std::uint64_t m_PlanStep = 0;  ///< step the plan was made in
  int m_PlanSteps = 0;           ///< steps it covers
  bool m_HavePlan = false;
  // What the last step saw, to tell something new.
  std::size_t m_LastObjectCount = 0;
  float m_LastFarthest = 0.0f;
  float m_LastSpeed = 0.0f;
  float m_Boost = 1.0f;       ///< the world's powerup factor now
  double m_ClockShift = 0.0;  ///< the world's RunClockShift: the ravens' clock is the game's less it
  std::uint64_t m_NextMenuTap = 0;
  /// The steed whose OnDeath the bot counts.
  Handle<Player> m_Watched;
  Counters m_Counters;
};

}  // namespace kolva
