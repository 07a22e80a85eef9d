/*
 * Turns a skill's figures into random draws, counted in fixed steps. The draws share one random
 * source, so a run repeats only if the same seed is followed by the same calls in the same order.
 */
#include "devtools/HumanPlayer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/math/MathF.hpp"

namespace kolva {

namespace {

/// The four skills, in the order of HumanPlayer::Skill.
constexpr std::array<HumanPlayer::Profile, 4> PROFILES = {{
    {"novice", 0.36f, 0.28f, 0.060f, 0.05f},
    {"casual", 0.275f, 0.22f, 0.040f, 0.025f},
    {"skilled", 0.235f, 0.18f, 0.028f, 0.012f},
    {"expert", 0.2f, 0.15f, 0.018f, 0.005f},
}};

constexpr float E = 2.71828182845904523536f;

}  // namespace

const HumanPlayer::Profile& HumanPlayer::ProfileOf(Skill skill) {
  return PROFILES[static_cast<std::size_t>(skill)];
}

bool HumanPlayer::ParseSkill(std::string_view name, Skill& out) {
  for (const Skill skill : SKILLS) {
    if (name == ProfileOf(skill).name) {
      out = skill;
      return true;
    }
  }
  return false;
}

// The skill is counted from 1, so that Novice, whose value is 0, shifts the seed too.
std::uint64_t HumanPlayer::SeedFor(std::uint64_t runSeed, Skill skill) {
  // SplitMix64's finaliser over the seed and the skill.
  std::uint64_t z = runSeed * 0x9E3779B97F4A7C15ULL + (static_cast<std::uint64_t>(skill) + 1) * 0xD1B54A32D192ED03ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

HumanPlayer::HumanPlayer(Skill skill, std::uint64_t seed, float step) : m_Skill(skill), m_Random(seed), m_Step(step) {}

float HumanPlayer::Normal() {
  float sum = 0.0f;
  // Each uniform has mean 1/2 and variance 1/12, so twelve have mean 6 and variance 1.
  for (int i = 0; i < 12; ++i) {
    sum += m_Random.Value01();
  }
  return sum - 6.0f;
}

int HumanPlayer::ToSteps(float seconds) const {
  return static_cast<int>(std::lround(seconds / m_Step));
}

int HumanPlayer::DrawReactionSteps() {
  const Profile& p = GetProfile();
  // The exponent is as often negative as positive, which keeps the median: for casual, a draw of 1
  // gives 0.275 * e^0.22, about 0.343 s.
  const float seconds = p.reactionMedian * MathF::Pow(E, p.reactionSpread * Normal());
  return ToSteps(std::clamp(seconds, REACTION_MIN, REACTION_MAX));
}

int HumanPlayer::DrawMisjudgement() {
  // Drawn whether or not it is a lapse, so that one decision uses the
  // source as much as another.
  const bool lapse = m_Random.Value01() < GetProfile().lapseRate;
  const float by = m_Random.Range(MISJUDGE_MIN, MISJUDGE_MAX);
  const bool late = m_Random.Value01() < 0.5f;
  if (!lapse) {
    return 0;
  }
  // At least one step, because 0 would read as a sound decision.
  const int steps = std::max(ToSteps(by), 1);
  return late ? steps : -steps;
}

int HumanPlayer::DrawPressError() {
  return ToSteps(GetProfile().pressSpread * Normal());
}

}  // namespace kolva
