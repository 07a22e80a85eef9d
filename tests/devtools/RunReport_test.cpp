/*
 * Builds the JSON report of an engine and compares it with the state that engine was brought into.
 * The fixture's Report makes the text with a fixed version and seed and parses it back, so a test
 * sets up the state, calls Report and checks the fields against it. The tests cover no game root,
 * the splash screen, a run in play and a run that has ended. Nothing steps between the set-up and
 * the report, so counts and hash can be compared exactly.
 */
#include "devtools/RunReport.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/Game.hpp"
#include "devtools/DevtoolsFixture.hpp"
#include "devtools/StateHash.hpp"
#include "platform/io/PreferenceStore.hpp"
#include "services/PlatformManager.hpp"
#include "services/SettingsManager.hpp"

namespace kolva::testing {
namespace {

using Json = nlohmann::ordered_json;

class RunReportTest : public DevtoolsFixture {
 protected:
  // Parses into the ordered type, which keeps the keys as they stand in the text; the plain json
  // type would sort them and hide a wrong order. Text that is no JSON makes parse throw, which
  // fails the test.
  Json Report() {
    const std::string text = RunReport::Build(GetEngine(), {"9.8.7", 42});
    EXPECT_EQ(text.back(), '\n');
    return Json::parse(text);
  }
};

TEST_F(RunReportTest, OutsideARunTellsTheStateTheSettingsAndTheHash) {
  BuildRoot();
  RunSteps(3);
  Game::Settings().SaveSetting("highscore", "80");
  const Json report = Report();

  std::vector<std::string> keys;
  for (const auto& [key, value] : report.items()) {
    keys.push_back(key);
  }
  // Compares the whole list, so a key added, dropped or moved fails here.
  EXPECT_EQ(keys, (std::vector<std::string>{"version", "seed", "steps", "state", "subState", "paused", "timeScale",
                                            "run", "player", "runs", "settings", "hash"}));
  EXPECT_EQ(report["version"], "9.8.7");
  EXPECT_EQ(report["seed"], 42);
  EXPECT_EQ(report["steps"], 3);
  EXPECT_EQ(report["state"], "SplashScreen");
  EXPECT_TRUE(report["subState"].is_null());
  EXPECT_EQ(report["paused"], false);
  EXPECT_EQ(report["timeScale"], 1.0);
  EXPECT_TRUE(report["run"].is_null());
  EXPECT_TRUE(report["player"].is_null());
  EXPECT_EQ(report["runs"], Json::array());
  EXPECT_EQ(report["settings"]["highscore"], "80");
  // Counted against the store rather than a fixed figure, so settings the game stores by itself
  // may come and go.
  EXPECT_EQ(report["settings"].size(), Game::Platform().GetPreferenceStore().GetAll().size());
  // Holds because no step runs between Report and this line; a step could change the hash.
  EXPECT_EQ(report["hash"], StateHash::ToHex(StateHash::Compute(GetEngine())));

  Game::SetIsPaused(true);
  const Json paused = Report();
  EXPECT_EQ(paused["paused"], true);
  // A pause shows twice: as the flag and as a time scale that goes from 1.0 to 0.0.
  EXPECT_EQ(paused["timeScale"], 0.0);
}

TEST_F(RunReportTest, TheSettingsOfAHugeStoreAreAllThereInKeyOrder) {
  BuildRoot();
  RunSteps(1);
  PreferenceStore& store = Game::Platform().GetPreferenceStore();
  // 200,000 keys, saved once at the end of the step (a store that saved at
  // every one would rewrite the growing file 200,000 times).
  for (int i = 0; i < 200000; ++i) {
    store.SetString("key" + std::to_string(i), std::to_string(i));
  }
  RunSteps(1);
  const std::string text = RunReport::Build(GetEngine(), {"9.8.7", 42});
  // Read back unordered: an ordered document looks each key up linearly.
  const nlohmann::json report = nlohmann::json::parse(text);
  const nlohmann::json& settings = report["settings"];
  ASSERT_EQ(settings.size(), store.GetAll().size());
  EXPECT_EQ(settings["key199999"], "199999");
  EXPECT_EQ(settings["highscore"], store.GetString("highscore"));
  // Written in the store's key order.
  EXPECT_LT(text.find("\"key10\""), text.find("\"key2\""));
}

TEST_F(RunReportTest, InARunTellsTheRunTheSteedAndEveryRunThatEnded) {
  BuildRoot();
  run.run.SubState = EGameState::GameTransition;
  run.run.Points = 123;
  run.run.Level = 2;
  run.run.Loop = 1;
  run.run.World = 2;
  run.run.Speed = 7.5f;
  run.run.LevelTime = 12.1f;
  run.run.Player = {true, -5.0f, -2.7f, 1, false, true};
  // The journal reads the run when a report is built, so clearing run.inPlay further down shows
  // without setting the source again.
  journal->SetSnapshotSource(&run);
  // The fields are points, level, loop, seconds and killer; the report lists the runs in the order
  // they are recorded here.
  journal->RecordRunEnd({80, 1, 1, 41.2f, "Fence2"});
  journal->RecordRunEnd({5, 3, 2, 0.1f, "Raven"});
  const Json report = Report();

  EXPECT_EQ(report["subState"], "GameTransition");
  // 12.1f widened to a double is about 12.1000004 and would not equal the parsed 12.1, so this
  // also checks that floats are written in their short form.
  EXPECT_EQ(report["run"], Json::parse(R"({"points": 123, "level": 2, "loop": 1, "world": 2, "speed": 7.5,
                                           "levelTime": 12.1})"));
  EXPECT_EQ(report["player"], Json::parse(R"({"alive": true, "x": -5.0, "y": -2.7, "jumpCount": 1,
                                              "invincible": false, "powerup": true})"));
  EXPECT_EQ(report["runs"],
            Json::parse(R"([{"points": 80, "level": 1, "loop": 1, "seconds": 41.2, "killedBy": "Fence2"},
                                            {"points": 5, "level": 3, "loop": 2, "seconds": 0.1, "killedBy": "Raven"}])"));
  // Floats read as written, not as 41.20000076293945.
  const std::string text = RunReport::Build(GetEngine(), {"1", 1});
  EXPECT_NE(text.find("\"seconds\": 41.2,"), std::string::npos) << text;

  // Leaving play empties the run and its sub-state, while the two recorded runs stay in the list.
  run.inPlay = false;
  const Json after = Report();
  EXPECT_TRUE(after["run"].is_null());
  EXPECT_TRUE(after["subState"].is_null());
  EXPECT_EQ(after["runs"].size(), 2u);
}

TEST_F(RunReportTest, WithoutAGameRootTheStateIsNullAndNothingIsSaved) {
  // BuildRoot is left out on purpose: the report must come out whole with neither a state nor
  // settings to read.
  const Json report = Report();
  EXPECT_TRUE(report["state"].is_null());
  EXPECT_EQ(report["paused"], false);
  EXPECT_EQ(report["settings"], Json::object());
}

}  // namespace
}  // namespace kolva::testing
