// A run played again from its recording, in the game that played it and in
// a game of its own, comes out the same run: the same presses at the same
// run steps, the same end, the same digest.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/HeadlessGame.hpp"
#include "app/PlaytestSession.hpp"
#include "core/EState.hpp"
#include "core/FiniteStateMachine.hpp"
#include "core/Game.hpp"
#include "devtools/AutoplayBot.hpp"
#include "flow/GameplayState.hpp"
#include "flow/RunRecording.hpp"
#include "platform/engine/Engine.hpp"
#include "testkit/TempDir.hpp"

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
    const bool now = gameplay.GetRecorder().IsRunning();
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
  for (std::uint64_t seed = 1; seed <= 5; ++seed) {
    const char* player = players[seed % std::size(players)];
    SCOPED_TRACE(std::to_string(seed) + " " + player);
    const AppOptions options = Options(home.Path() + "/prefs-" + std::to_string(seed), seed, player);
    const std::unique_ptr<HeadlessGame> game = HeadlessGame::Start(options, KOLVA_TEST_DATA_DIR);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(RunUntilARunEnds(*game, 60 * 60 * 40));
    const RunRecording played = Gameplay().GetRecorder().GetRecording();
    EXPECT_GT(played.presses.size(), 5u);
    // The bot retries from the results; that run is the watched one.
    Gameplay().WatchNext(played);
    ASSERT_TRUE(RunUntilARunEnds(*game, static_cast<int>(played.endStep) + 60 * 60));
    EXPECT_TRUE(Gameplay().GetRecorder().IsPlayingBack());
    EXPECT_TRUE(Gameplay().GetRecorder().MatchesRecording())
        << "ended at run step " << Gameplay().GetRecorder().GetRunStep() << " of " << played.endStep << " with "
        << Gameplay().Points() << " points of " << played.points;
    // And once more, after the run that was watched.
    Gameplay().WatchNext(played);
    ASSERT_TRUE(RunUntilARunEnds(*game, static_cast<int>(played.endStep) + 60 * 60));
    EXPECT_TRUE(Gameplay().GetRecorder().MatchesRecording());
  }
}

}  // namespace
}  // namespace kolva::testing
