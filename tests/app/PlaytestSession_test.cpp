/*
 * Starts whole headless games with different options and checks which first-run tips the game
 * takes as learnt. The settings are kept under prefsDir, so one start-up sees what an earlier one
 * saved, while a script or the bot overrides them. The last test ties the script's tip names and
 * mask to the HUD's.
 */
#include "app/PlaytestSession.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "app/HeadlessGame.hpp"
#include "core/Game.hpp"
#include "hud/FirstRunTips.hpp"
#include "services/SettingsManager.hpp"
#include "services/TipSettings.hpp"
#include "testkit/TempDir.hpp"

namespace kolva::testing {
namespace {

/// What a game started with `options` knows of the tips once it is built.
int LearntAtStart(const AppOptions& options) {
  // The game ends with this function, so each call is a complete start-up and shut-down.
  const std::unique_ptr<HeadlessGame> game = HeadlessGame::Start(options, KOLVA_TEST_DATA_DIR);
  EXPECT_NE(game, nullptr);
  return game != nullptr ? TipSettings::GetLearnt(Game::Settings()) : -1;
}

TEST(PlaytestSessionTest, ANewPlayerKnowsNoTipWhileScriptsAndTheBotKnowThemAll) {
  const TempDir home;
  AppOptions player;
  player.headless = true;
  player.prefsDir = home.Path() + "/player";
  EXPECT_EQ(LearntAtStart(player), 0) << "the first start-up of a store is a new player's";
  {
    const std::unique_ptr<HeadlessGame> game = HeadlessGame::Start(player, KOLVA_TEST_DATA_DIR);
    TipSettings::SetLearnt(Game::Settings(), 1);
  }
  EXPECT_EQ(LearntAtStart(player), 1) << "later start-ups keep what the player has learnt";

  AppOptions script = player;
  // One default action is enough to make this count as a script.
  script.script.actions.push_back({});
  EXPECT_EQ(LearntAtStart(script), TipSettings::ALL_LEARNT) << "a script without a learnt line plays as before";
  // 0 is a present value and wins over both the default for scripts and the 1 saved in the store.
  script.script.learnt = 0;
  EXPECT_EQ(LearntAtStart(script), 0);
  AppOptions bot = player;
  bot.autoplay = true;
  EXPECT_EQ(LearntAtStart(bot), TipSettings::ALL_LEARNT) << "the bot knows the game";
}

TEST(PlaytestSessionTest, ARecordingSaysWhatThePlayerKnewSoItsReplayStartsAlike) {
  const TempDir home;
  AppOptions options;
  options.headless = true;
  options.prefsDir = home.Path() + "/prefs";
  options.recordFile = home.Path() + "/run.txt";
  options.frames = 5;
  ASSERT_EQ(LearntAtStart(options), 0);
  // The game has already ended inside LearntAtStart, so the recording is finished.
  std::ifstream in(options.recordFile);
  std::stringstream text;
  text << in.rdbuf();
  InputScript replay;
  std::string error;
  ASSERT_TRUE(InputScript::Parse(text.str(), "run.txt", replay, error)) << error << "\n" << text.str();
  EXPECT_EQ(replay.learnt, 0) << text.str();
}

TEST(PlaytestSessionTest, TheScriptsNamesOfTheTipsAreTheHudsInItsOrder) {
  ASSERT_EQ(std::size(InputScript::TIP_NAMES), static_cast<std::size_t>(FirstRunTips::TIP_COUNT));
  // The position matters as well as the name: name t belongs to bit t, so 'glitch' at index 2 is 1
  // << 2 = 4.
  for (int t = 0; t < FirstRunTips::TIP_COUNT; ++t) {
    EXPECT_STREQ(InputScript::TIP_NAMES[t], FirstRunTips::TipName(static_cast<FirstRunTips::Tip>(t)));
  }
  EXPECT_EQ(InputScript::ALL_TIPS, FirstRunTips::ALL_LEARNT);
}

}  // namespace
}  // namespace kolva::testing
