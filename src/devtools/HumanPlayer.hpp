#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/math/Random.hpp"

namespace kolva {

/// A model of a person at the controls, for the autoplay bot (--player
/// SKILL): the limits of a player's eyes and hands at one of four skills.
/// The bot still finds the presses that get through (RunPlanner); the model
/// says what of that a person manages:
///  - the eyes see only what is on the screen (the bot asks ViewRight);
///  - each decision (a new plan: something came into view, the steed is not
///    where the last plan put it, or that plan ran out) comes a reaction
///    time after what it reacts to: presses sooner than that stay as they
///    were decided before. The reaction time is drawn per decision from a
///    log-normal distribution around the skill's median;
///  - now and then a decision is a lapse: it misjudges when what it sees
///    arrives, by MISJUDGE_MIN to MISJUDGE_MAX seconds, early or late, and
///    presses for that (until a later decision sees straight again);
///  - each press comes off its intended step by a timing error, normal with
///    the skill's spread.
///
/// Where the figures come from (the README's "Play-testing" says the same):
/// the reaction times are published figures for visual reaction times. The
/// mean simple reaction time of young adults to a light is about 190 ms
/// (R. J. Kosinski, "A literature review on reaction time", Clemson
/// University, 2013, summing up Galton, Woodworth and Schlosberg, Welford);
/// the median of the millions of people who took the Human Benchmark's
/// online test is 273 ms (humanbenchmark.com, reaction time statistics),
/// display and mouse included; telling one stimulus from another takes
/// longer: 384 ms against 220 ms for a plain reaction in Laming's 1968
/// measurements (quoted by Kosinski). The expert reacts as fast as the
/// laboratory's young adults (200 ms), the casual player as the online
/// median (275 ms), the novice, who must still tell a fence from a raven,
/// between that and Laming's recognition time (360 ms); the spreads make
/// the slowest tenth about 1.2 to 1.45 times the median, as reaction-time
/// distributions are skewed. The timing error and the lapse rate are our
/// assumptions, not measurements: presses timed to a moving target spread
/// by tens of milliseconds (15 to 60 here), and attentive observers in
/// psychophysical tasks lapse on up to about 6 % of trials (F. A. Wichmann
/// and N. J. Hill, "The psychometric function: I", Perception &
/// Psychophysics 63(8), 2001), of which we take 0.5 % to 5 % per decision.
///
/// Its draws come from a random source of its own, seeded by the caller
/// (from the run's seed), never from the game's: a run with the model is the
/// same run for a seed and a skill, and its presses, booked into the
/// scripted input, record and replay like anyone's.
class HumanPlayer final {
 public:
  enum class Skill : std::uint8_t { Novice, Casual, Skilled, Expert };
  static constexpr std::array<Skill, 4> SKILLS = {Skill::Novice, Skill::Casual, Skill::Skilled, Skill::Expert};

  /// What a skill's player manages; seconds.
  struct Profile {
    const char* name;
    float reactionMedian;
    /// The log-normal's sigma: the spread of the reaction time's logarithm.
    float reactionSpread;
    /// The standard deviation of a press's timing error.
    float pressSpread;
    /// The chance that a decision is a lapse.
    float lapseRate;
  };
  static const Profile& ProfileOf(Skill skill);
  /// "novice", "casual", "skilled", "expert"; false for anything else.
  static bool ParseSkill(std::string_view name, Skill& out);

  /// Reaction times are kept within these (a faster press is a guess, not a
  /// reaction; a slower one the bot cannot plan, and no one needs).
  static constexpr float REACTION_MIN = 0.1f;
  static constexpr float REACTION_MAX = 1.0f;
  /// How far a lapse misjudges the arrival of what comes.
  static constexpr float MISJUDGE_MIN = 0.12f;
  static constexpr float MISJUDGE_MAX = 0.3f;

  /// The seed of the model's own source for a run of `runSeed` (the game's
  /// seed) at `skill`: another sequence than the game's and each skill's.
  static std::uint64_t SeedFor(std::uint64_t runSeed, Skill skill);

  /// A player of `skill` whose draws start from `seed`; `step` is the length
  /// of a fixed step in seconds (what the draws are counted in).
  HumanPlayer(Skill skill, std::uint64_t seed, float step);

  Skill GetSkill() const { return m_Skill; }
  const Profile& GetProfile() const { return ProfileOf(m_Skill); }

  /// The reaction time of the next decision, in whole steps.
  int DrawReactionSteps();
  /// 0 for a sound decision; for a lapse, the steps by which it takes what
  /// comes to arrive late (positive) or early (negative).
  int DrawMisjudgement();
  /// A press's timing error in steps: late positive.
  int DrawPressError();

 private:
  /// A standard normal draw (the sum of twelve uniforms, less six).
  float Normal();
  int ToSteps(float seconds) const;

  Skill m_Skill;
  Random m_Random;
  float m_Step;
};

}  // namespace kolva
