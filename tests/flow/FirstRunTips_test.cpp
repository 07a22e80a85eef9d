#include "hud/FirstRunTips.hpp"

#include <string>

#include "RunFixture.hpp"
#include "platform/ui/Text.hpp"
#include "services/Localization.hpp"
#include "services/SettingsManager.hpp"
#include "services/TipSettings.hpp"
#include "testkit/AllocationCounter.hpp"

namespace kolva::testing {
namespace {

using Tip = FirstRunTips::Tip;

/// Runs of the shipped game by a player who has learnt `learnt` of the tips.
class FirstRunTipsTest : public RunFixture {
 protected:
  void StartRunKnowing(int learnt) {
    DataReport report;
    const PhysicsSettings physics = PhysicsSettings::Load(KOLVA_TEST_DATA_DIR "/physics.json", report);
    GetEngine().AddSystem(std::make_unique<PhysicsWorld>(physics.GetGravity()), StepPhase::Physics);
    StartGame();
    TipSettings::SetLearnt(Game::Settings(), learnt);
    States().TransitionTo(EState::Gameplay);
    ASSERT_TRUE(RunUntil([&] { return !Steed().IsDead(); }, 300));
    RunSteps(1);
  }
  FirstRunTips& Tips() { return *Hud().GetGameObject().GetComponent<FirstRunTips>(); }
  bool CardShows(Tip tip) {
    return Tips().GetShown() == tip && Tips().GetCard()->IsActiveSelf() &&
           Tips().GetCaption()->GetText() == Game::L10N().GetText(Tips().GetKey(tip));
  }
  static int Stored() { return TipSettings::GetLearnt(Game::Settings()); }
  static int Bit(Tip tip) { return 1 << static_cast<int>(tip); }
};

TEST_F(FirstRunTipsTest, ANewPlayersFirstRunWaitsAtTheFirstObstacleForTheJumpWhichClearsIt) {
  StartRunKnowing(0);
  EXPECT_TRUE(CardShows(Tip::Jump)) << "the jump tip while the steed runs";
  // A tip on the card costs the step nothing (once the run's first steps
  // have sized what they size).
  RunSteps(30);
  ASSERT_TRUE(CardShows(Tip::Jump));
  const std::uint64_t before = AllocationCounter::OnThisThread();
  RunSteps(30);
  EXPECT_EQ(AllocationCounter::OnThisThread() - before, 0u);
  // Nothing is pressed: the first obstacle holds the game instead of killing.
  ASSERT_TRUE(RunUntil([&] { return Tips().IsHolding(); }, 20 * 60));
  EXPECT_TRUE(Game::IsPaused());
  EXPECT_TRUE(CardShows(Tip::Jump));
  EXPECT_FALSE(Hud().GetPauseLabel()->IsActiveSelf()) << "no pause menu: the tip";
  RunSteps(600);
  EXPECT_FALSE(Steed().IsDead());
  EXPECT_TRUE(Game::IsPaused()) << "it waits for as long as it takes";
  // A pause opened and resumed meanwhile leaves it waiting.
  Hud().OnPauseClicked();
  Hud().OnResumeClicked();
  RunSteps(2);
  EXPECT_TRUE(Game::IsPaused());
  // The press lets time run again and is the jump.
  TapKey(Key::Space);
  EXPECT_FALSE(Game::IsPaused());
  RunSteps(1);
  EXPECT_EQ(Steed().GetJumpCount(), 1);
  EXPECT_EQ(Stored() & Bit(Tip::Jump), Bit(Tip::Jump)) << "learnt, and stored at once";
  EXPECT_TRUE(CardShows(Tip::DoubleJump)) << "in the air, the next tip";
  ASSERT_TRUE(RunUntil([&] { return Steed().IsGrounded(); }, 120));
  RunSteps(60);
  EXPECT_FALSE(Steed().IsDead()) << "the jump cleared the obstacle";
  EXPECT_FALSE(Tips().IsHolding());
}

TEST_F(FirstRunTipsTest, TheAirTipsAreLearntByDoingThemAndTheTimedOnesBySeeingThem) {
  Player::invincibility = true;  // obstacles pass through; only the tips are looked at
  StartRunKnowing(Bit(Tip::Jump));
  EXPECT_EQ(Tips().GetShown(), Tip::None) << "the jump is known";
  TapKey(Key::Space);
  RunSteps(1);
  EXPECT_TRUE(CardShows(Tip::DoubleJump));
  RunSteps(10);
  TapKey(Key::Space);
  RunSteps(1);
  EXPECT_TRUE(CardShows(Tip::Glitch));
  RunSteps(10);
  TapKey(Key::Space);  // the glitch, with its invincibility and its bar
  RunSteps(2);
  EXPECT_EQ(Stored() & (Bit(Tip::DoubleJump) | Bit(Tip::Glitch)), Bit(Tip::DoubleJump) | Bit(Tip::Glitch));
  EXPECT_TRUE(CardShows(Tip::Bar)) << "the lightning bar has appeared";
  RunSteps(static_cast<int>(FirstRunTips::TIMED_SECONDS * 60.0f) + 2);
  EXPECT_EQ(Tips().GetShown(), Tip::None);
  EXPECT_EQ(Stored() & Bit(Tip::Bar), Bit(Tip::Bar));
  Steed().EnablePowerup();
  RunSteps(1);
  EXPECT_TRUE(CardShows(Tip::Carrot));
  RunSteps(static_cast<int>(FirstRunTips::TIMED_SECONDS * 60.0f) + 2);
  EXPECT_EQ(Stored(), FirstRunTips::ALL_LEARNT);
  EXPECT_EQ(Game::Settings().LoadSetting(TipSettings::TIPS_SETTING), "0") << "the options row follows";
  EXPECT_EQ(Tips().GetShown(), Tip::None);
}

TEST_F(FirstRunTipsTest, APlayerWhoKnowsTheGameIsNeverHeldAndSeesNoTip) {
  StartRunKnowing(FirstRunTips::ALL_LEARNT);
  bool shown = false;
  // Nothing pressed: the first obstacle kills, as in a game without tips.
  ASSERT_TRUE(RunUntil(
      [&] {
        shown = shown || Tips().GetShown() != Tip::None || Tips().GetCard()->IsActiveSelf() || Game::IsPaused();
        return Steed().IsDead();
      },
      30 * 60));
  EXPECT_FALSE(shown);
}

TEST_F(FirstRunTipsTest, EveryTipHasACaptionInEveryLanguage) {
  StartRunKnowing(FirstRunTips::ALL_LEARNT);
  for (const std::string& language : std::vector<std::string>(Game::L10N().AvailableLanguages())) {
    for (int t = 0; t < FirstRunTips::TIP_COUNT; ++t) {
      const std::string& key = Tips().GetKey(static_cast<Tip>(t));
      ASSERT_FALSE(key.empty()) << FirstRunTips::TipName(static_cast<Tip>(t));
      const std::string text = Game::L10N().GetText(language, key);
      EXPECT_EQ(text.find("[MISSING"), std::string::npos) << language << ": " << text;
    }
  }
}

}  // namespace
}  // namespace kolva::testing
