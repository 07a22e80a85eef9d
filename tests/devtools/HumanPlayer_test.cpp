/*
 * Checks the random model of a human player against the profile of each skill. Many draws of
 * reaction, press error and misjudgement are gathered and their statistics compared with the
 * profile's figures, within tolerances that allow for chance and for rounding to whole steps. The
 * other tests cover repeatable seeds, skill names and the order of the skills.
 */
#include "devtools/HumanPlayer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kolva::testing {
namespace {

// Draws come in whole steps and profiles are in seconds, so the checks multiply by this first.
constexpr float STEP = 1.0f / 60.0f;

TEST(HumanPlayerTest, EachSkillDrawsTheFiguresOfItsProfile) {
  constexpr int DRAWS = 20000;
  for (const HumanPlayer::Skill skill : HumanPlayer::SKILLS) {
    const HumanPlayer::Profile& p = HumanPlayer::ProfileOf(skill);
    SCOPED_TRACE(p.name);
    HumanPlayer human(skill, HumanPlayer::SeedFor(7, skill), STEP);
    std::vector<int> reactions;
    double pressSquares = 0.0;
    int lapses = 0;
    for (int i = 0; i < DRAWS; ++i) {
      reactions.push_back(human.DrawReactionSteps());
      const int error = human.DrawPressError();
      // The squares are taken about zero and not about the mean, so a press error that leans early
      // or late would widen the measured spread too.
      pressSquares += static_cast<double>(error) * error;
      const int misjudged = human.DrawMisjudgement();
      if (misjudged != 0) {
        ++lapses;
        // The limits are in seconds and the draw is rounded to steps, so one step of slack is
        // allowed at both ends.
        EXPECT_GE(std::abs(misjudged) * STEP, HumanPlayer::MISJUDGE_MIN - STEP);
        EXPECT_LE(std::abs(misjudged) * STEP, HumanPlayer::MISJUDGE_MAX + STEP);
      }
    }
    std::sort(reactions.begin(), reactions.end());
    // The median reaction, and the slow tail of a skewed distribution.
    EXPECT_NEAR(reactions[DRAWS / 2] * STEP, p.reactionMedian, STEP);
    // After sorting, index 18000 of 20000 is the 90th percentile.
    const float slowTenth = static_cast<float>(reactions[DRAWS * 9 / 10]) * STEP;
    // 1.2816 is the normal distribution's 90 % point, so in a log-normal one the slow tenth lies
    // exp(1.2816 × spread) times above the median: about 1.29 for a spread of 0.2.
    EXPECT_NEAR(slowTenth / p.reactionMedian, std::exp(1.2816f * p.reactionSpread), 0.08f);
    EXPECT_GE(reactions.front() * STEP, HumanPlayer::REACTION_MIN - STEP);
    EXPECT_LE(reactions.back() * STEP, HumanPlayer::REACTION_MAX + STEP);
    // Whole steps: the spread of the press error is the profile's and a
    // step's rounding.
    EXPECT_NEAR(std::sqrt(pressSquares / DRAWS) * STEP, std::sqrt(p.pressSpread * p.pressSpread + STEP * STEP / 12.0f),
                0.004f);
    // The tolerance is 80 lapses in 20000 draws.
    EXPECT_NEAR(static_cast<double>(lapses) / DRAWS, p.lapseRate, 0.004);
  }
}

TEST(HumanPlayerTest, ASeedGivesOneSequenceAndEverySkillAnother) {
  // The player is taken by value, so each call starts from a fresh generator and draws the same
  // kinds of numbers in the same order.
  const auto draws = [](HumanPlayer human) {
    std::vector<int> out;
    for (int i = 0; i < 50; ++i) {
      out.push_back(human.DrawReactionSteps());
      out.push_back(human.DrawPressError());
    }
    return out;
  };
  using Skill = HumanPlayer::Skill;
  EXPECT_EQ(draws(HumanPlayer(Skill::Casual, 1, STEP)), draws(HumanPlayer(Skill::Casual, 1, STEP)));
  EXPECT_NE(draws(HumanPlayer(Skill::Casual, 1, STEP)), draws(HumanPlayer(Skill::Casual, 2, STEP)));
  EXPECT_NE(HumanPlayer::SeedFor(1, Skill::Novice), HumanPlayer::SeedFor(1, Skill::Expert));
  EXPECT_NE(HumanPlayer::SeedFor(1, Skill::Novice), HumanPlayer::SeedFor(2, Skill::Novice));
}

TEST(HumanPlayerTest, SkillsAreReadByName) {
  HumanPlayer::Skill skill{};
  for (const HumanPlayer::Skill expected : HumanPlayer::SKILLS) {
    ASSERT_TRUE(HumanPlayer::ParseSkill(HumanPlayer::ProfileOf(expected).name, skill));
    EXPECT_EQ(skill, expected);
  }
  // Names must match whole and in case: a capital letter or a trailing space is enough to be
  // refused.
  for (const char* name : {"", "Novice", "pro", "expert "}) {
    EXPECT_FALSE(HumanPlayer::ParseSkill(name, skill)) << name;
  }
  // A better player is faster, steadier and slips less.
  for (std::size_t i = 1; i < HumanPlayer::SKILLS.size(); ++i) {
    // Relies on SKILLS running from the weakest to the best; comparing neighbours then orders them
    // all.
    const HumanPlayer::Profile& worse = HumanPlayer::ProfileOf(HumanPlayer::SKILLS[i - 1]);
    const HumanPlayer::Profile& better = HumanPlayer::ProfileOf(HumanPlayer::SKILLS[i]);
    EXPECT_LT(better.reactionMedian, worse.reactionMedian) << better.name;
    EXPECT_LT(better.pressSpread, worse.pressSpread) << better.name;
    EXPECT_LT(better.lapseRate, worse.lapseRate) << better.name;
  }
}

}  // namespace
}  // namespace kolva::testing
