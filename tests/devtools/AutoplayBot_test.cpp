#include "devtools/AutoplayBot.hpp"

#include <gtest/gtest.h>

#include <string>

#include "app/HeadlessGame.hpp"
#include "app/PlaytestSession.hpp"
#include "core/Game.hpp"
#include "core/PrefabDatabase.hpp"
#include "platform/engine/Engine.hpp"
#include "support/TempDir.hpp"
#include "world/World.hpp"

namespace kolva::testing {
namespace {

TEST(AutoplayBotTest, CompletesLevelOneOfLoopOneWithNineSeedsOfTen) {
  const TempDir home;
  int completed = 0;
  std::string deaths;
  for (std::uint64_t seed = 1; seed <= 10; ++seed) {
    AppOptions options;
    options.headless = true;
    options.autoplay = true;
    options.seed = seed;
    options.prefsDir = home.Path() + "/prefs";
    options.logLevel = "error";
    options.world = 1;
    options.loop = 1;
    const std::unique_ptr<HeadlessGame> game = HeadlessGame::Start(options, KOLVA_TEST_DATA_DIR);
    ASSERT_NE(game, nullptr);
    const float length = Game::World()->LevelLength();
    ASSERT_GT(length, 0.0f);
    game->GetEngine().RunSteps(static_cast<int>(length / Engine::FIXED_STEP));
    const AutoplayBot::Counters& counters = game->GetSession().GetBot()->GetCounters();
    EXPECT_GT(counters.obstaclesSeen, 3u) << "seed " << seed;
    if (counters.deaths == 0) {
      ++completed;
    } else {
      deaths += " " + std::to_string(seed);
    }
  }
  EXPECT_GE(completed, 9) << "the steed died with seeds" << deaths;
}

}  // namespace
}  // namespace kolva::testing
