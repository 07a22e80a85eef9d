// A run played again from its recording, in the game that played it and in
// a game of its own, comes out the same run: the same presses at the same
// run steps, the same end, the same digest.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "app/BuildVersion.hpp"
#include "app/HeadlessGame.hpp"
#include "app/PlaytestSession.hpp"
#include "core/EState.hpp"
#include "core/FiniteStateMachine.hpp"
#include "core/Game.hpp"
#include "devtools/AutoplayBot.hpp"
#include "flow/DailyRun.hpp"
#include "flow/GameplayState.hpp"
#include "flow/RunRecording.hpp"
#include "flow/ShadowSteed.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/LogCapture.hpp"
#include "player/Player.hpp"
#include "services/SettingsManager.hpp"
#include "testkit/TempDir.hpp"
#include "ui/UI.hpp"

namespace kolva::testing {
namespace {

GameplayState& Gameplay() {
  return *dynamic_cast<GameplayState*>(Game::Instance()->States->GetState(EState::Gameplay));
}

/// Steps `game` until a run ends (at most `steps`); false when none did.
bool RunUntilARunEnds(HeadlessGame& game, int steps) {
  const GameplayState& gameplay = Gameplay();
  bool running = false;
  for (int i = 0; i < steps; ++i) {
    game.GetEngine().Step();
    const bool now = gameplay.Runs().GetRecorder().IsRunning();
    if (running && !now) {
      return true;
    }
    running = now;
  }
  return false;
}

AppOptions Options(const std::string& prefs, std::uint64_t seed, const char* player) {
  AppOptions options;
  options.headless = true;
  options.autoplay = true;
  options.player = player;
  options.seed = seed;
  options.prefsDir = prefs;
  return options;
}

TEST(RunWatchTest, ARunWatchedAgainInTheSameGameComesOutTheSame) {
  const TempDir home;
  // People of every skill and the bot, whose runs reach later loops.
  const char* players[] = {"novice", "casual", "skilled", "expert", ""};
#ifdef KOLVA_SANITIZED
  constexpr std::uint64_t SEEDS = 2;  // the sanitizers' build plays ten times slower
#else
  constexpr std::uint64_t SEEDS = 5;
#endif
  for (std::uint64_t seed = 1; seed <= SEEDS; ++seed) {
    const char* player = players[seed % std::size(players)];
    SCOPED_TRACE(std::to_string(seed) + " " + player);
    const AppOptions options = Options(home.Path() + "/prefs-" + std::to_string(seed), seed, player);
    const std::unique_ptr<HeadlessGame> game = HeadlessGame::Start(options, KOLVA_TEST_DATA_DIR);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(RunUntilARunEnds(*game, 60 * 60 * 40));
    const RunRecording played = Gameplay().Runs().GetRecorder().GetRecording();
    EXPECT_GT(played.presses.size(), 5u);
    // The bot retries from the results; that run is the watched one.
    Gameplay().Runs().WatchNext(played);
    ASSERT_TRUE(RunUntilARunEnds(*game, static_cast<int>(played.endStep) + 60 * 60));
    EXPECT_TRUE(Gameplay().Runs().GetRecorder().IsPlayingBack());
    EXPECT_TRUE(Gameplay().Runs().GetRecorder().MatchesRecording())
        << "ended at run step " << Gameplay().Runs().GetRecorder().GetRunStep() << " of " << played.endStep << " with "
        << Gameplay().Points() << " points of " << played.points;
    // And once more, after the run that was watched.
    Gameplay().Runs().WatchNext(played);
    ASSERT_TRUE(RunUntilARunEnds(*game, static_cast<int>(played.endStep) + 60 * 60));
    EXPECT_TRUE(Gameplay().Runs().GetRecorder().MatchesRecording());
  }
}

/// The steed's height at every run step it was in play, while `game` steps
/// until a run ends (at most `steps`); empty when none ended.
std::map<std::uint32_t, float> TraceARun(HeadlessGame& game, int steps, std::map<std::uint32_t, float>* shadow) {
  const GameplayState& gameplay = Gameplay();
  std::map<std::uint32_t, float> heights;
  bool running = false;
  for (int i = 0; i < steps; ++i) {
    game.GetEngine().Step();
    const bool now = gameplay.Runs().GetRecorder().IsRunning();
    if (running && !now) {
      return heights;
    }
    running = now;
    const Player* steed = Game::Player();
    if (running && steed != nullptr && !steed->IsDead()) {
      heights[gameplay.Runs().GetRecorder().GetRunStep()] = steed->GetTransform().GetPosition().y;
    }
    const ShadowSteed* ghost = gameplay.Runs().GetShadow();
    if (shadow != nullptr && running && ghost != nullptr && ghost->IsShown()) {
      (*shadow)[gameplay.Runs().GetRecorder().GetRunStep()] = ghost->GetTransform().GetPosition().y;
    }
  }
  return {};
}

TEST(RunWatchTest, TodaysBestRunIsKeptPlaysAgainToItsHashAndRunsBesideTheNextAsItsShadow) {
  const TempDir home;
  const CalendarDate day{2025, 6, 1};
  AppOptions options = Options(home.Path() + "/prefs", 5, "casual");
  options.today = day;
  std::map<std::uint32_t, float> played;
  RunRecording best;
  {
    const std::unique_ptr<HeadlessGame> game = HeadlessGame::Start(options, KOLVA_TEST_DATA_DIR);
    ASSERT_NE(game, nullptr);
    // The bot presses Start; the run it starts is today's.
    Gameplay().Runs().PlayDailyNext(game->GetEngine().GetDevice().GetToday());
    played = TraceARun(*game, 60 * 60 * 20, nullptr);
    ASSERT_FALSE(played.empty());
    EXPECT_TRUE(Gameplay().Runs().IsDailyRun());
    const int points = Gameplay().Points();
    EXPECT_EQ(DailyRun::BestOf(Game::Settings(), day), points);
    std::string error;
    ASSERT_TRUE(RunRecording::Load(RunRecords::BestDailyRunPath(), best, error)) << error;
    EXPECT_EQ(best.daily, day);
    EXPECT_EQ(best.seed, DailyRun::SeedFor(day));
    EXPECT_EQ(best.points, points);
    EXPECT_EQ(best.hash, Gameplay().Runs().GetRecorder().GetDigest());

    // The retry is today's run again, with the best run's shadow beside the
    // steed: where it was in play, the shadow stands where the steed stood.
    std::map<std::uint32_t, float> shadow;
    ASSERT_FALSE(TraceARun(*game, 60 * 60 * 20, &shadow).empty());
    EXPECT_TRUE(Gameplay().Runs().IsDailyRun());
    ASSERT_GT(shadow.size(), 600u);
    // (Around a change of level the two runs may leave play a few steps
    // apart: the level ends once the steed is on the ground.)
    int far = 0;
    for (const auto& [step, y] : shadow) {
      const auto it = played.find(step);
      far += it == played.end() || std::fabs(it->second - y) > 0.02f ? 1 : 0;
    }
    EXPECT_LE(far, static_cast<int>(shadow.size()) / 1000) << far << " of " << shadow.size() << " steps apart";

    // Turned off, or with "Reduced motion", the next daily runs have none.
    Game::Settings().SaveSetting(RunRecords::SHADOW_SETTING, "0");
    std::map<std::uint32_t, float> none;
    ASSERT_FALSE(TraceARun(*game, 60 * 60 * 20, &none).empty());
    EXPECT_TRUE(none.empty()) << "the shadow setting is off";
    Game::Settings().SaveSetting(RunRecords::SHADOW_SETTING, "1");
    Game::UI().SetReducedMotion(true);
    ASSERT_FALSE(TraceARun(*game, 60 * 60 * 20, &none).empty());
    EXPECT_TRUE(none.empty()) << "Reduced motion";
    Game::UI().SetReducedMotion(false);
  }
  // In a game of its own, the stored best run plays again to its hash.
  options.prefsDir = home.Path() + "/prefs-replay";
  const std::unique_ptr<HeadlessGame> game = HeadlessGame::Start(options, KOLVA_TEST_DATA_DIR);
  ASSERT_NE(game, nullptr);
  Gameplay().Runs().WatchNext(best);
  ASSERT_TRUE(RunUntilARunEnds(*game, static_cast<int>(best.endStep) + 60 * 60));
  EXPECT_TRUE(Gameplay().Runs().GetRecorder().MatchesRecording());
  EXPECT_EQ(Gameplay().Runs().GetRecorder().GetDigest(), best.hash);
  EXPECT_EQ(DailyRun::BestOf(Game::Settings(), day), 0) << "a watched run keeps no score";
}

TEST(RunWatchTest, AShadowFileMissingDamagedOrOfAnotherVersionIsIgnoredWithOneLineAndTheRunPlays) {
  const TempDir home;
  const CalendarDate day{2025, 6, 1};
  RunRecording other;
  other.version = "0.0.1";
  other.daily = day;
  other.endStep = 100;
  RunRecording yesterday = other;
  yesterday.daily = CalendarDate{2025, 5, 31};
  const struct {
    const char* name;
    std::string file;  // empty: none
    bool version;      // the game's own version
  } cases[] = {
      {"missing", "", false},
      {"damaged", "version 1\nrun daily 2025-06-01\n12 key Spa", false},
      {"of another version", other.ToText(), false},
      {"of another day", yesterday.ToText(), true},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AppOptions options = Options(home.Path() + "/prefs-" + std::to_string(i++), 4, "expert");
    options.today = day;
    const std::unique_ptr<HeadlessGame> game = HeadlessGame::Start(options, KOLVA_TEST_DATA_DIR);
    ASSERT_NE(game, nullptr);
    std::string text = c.file;
    if (c.version) {
      RunRecording run;
      std::string error;
      ASSERT_TRUE(RunRecording::FromText(text, run, error)) << error;
      run.version = BuildVersion();
      text = run.ToText();
    }
    if (!text.empty()) {
      std::ofstream(RunRecords::BestDailyRunPath()) << text;
    }
    LogCapture log;
    Gameplay().Runs().PlayDailyNext(day);
    bool inPlay = false;
    for (int step = 0; step < 60 * 60 && !inPlay; ++step) {
      game->GetEngine().Step();
      inPlay = Gameplay().Runs().GetRecorder().IsRunning() && Game::Player() != nullptr && !Game::Player()->IsDead();
    }
    EXPECT_TRUE(inPlay) << "the run never started";
    int lines = 0;
    for (const LogCapture::Line& line : log.GetLines()) {
      lines += line.text.find("[DAILY] No shadow") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(Gameplay().Runs().GetShadow() == nullptr || !Gameplay().Runs().GetShadow()->IsShown());
  }
}

}  // namespace
}  // namespace kolva::testing
