/*
 * Tests the telemetry service against a fake analytics backend that turns the calls it receives
 * into lines of text, so that a test can compare calls, arguments and order in one go. The fixture
 * builds platform, settings and telemetry on one game object over a store in a temporary
 * directory. Starting up a second time destroys that object and builds the services anew on the
 * same directory, which plays a restart of the game. Tests that care about later calls clear the
 * list after start-up.
 */
#include "services/Telemetry.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/analytics/LocalAnalytics.hpp"
#include "platform/io/LogCapture.hpp"
#include "platform/io/PreferenceStore.hpp"
#include "services/PlatformManager.hpp"
#include "services/SettingsManager.hpp"
#include "support/EngineFixture.hpp"
#include "testkit/TempDir.hpp"

namespace kolva {
namespace {

// Records what the telemetry asks of the analytics facility.
class RecordingSdk final : public AnalyticsSdk {
 public:
  // The service owns this object through a unique_ptr, so the calls go to a list the fixture owns
  // and the test can read directly; that list must outlive the service.
  explicit RecordingSdk(std::vector<std::string>& calls) : m_Calls(calls) {}
  std::string GetName() const override { return "RecordingSdk"; }
  void WaitForTrackingAuthorization(int timeout) override { m_Calls.push_back("wait " + std::to_string(timeout)); }
  void SetDebug(bool debug) override { m_Calls.push_back(debug ? "debug on" : "debug off"); }
  void Init(const std::string& devKey, const std::string& appId) override {
    m_Calls.push_back("init " + devKey + " [" + appId + "]");
  }
  void Start() override { m_Calls.push_back("start"); }
  void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) override {
    // Records how many values came along but not what they are: send race_over 0 is an event
    // without values.
    m_Calls.push_back("send " + name + " " + std::to_string(values.size()));
  }
  void WriteLog(const std::string& tag, const std::string& message) override {
    m_Calls.push_back("log " + tag + " " + message);
  }
  std::map<std::string, std::string> ParseCallbackData(const std::string&) override { return {}; }

 private:
  std::vector<std::string>& m_Calls;
};

class TelemetryTest : public testing::EngineFixture {
 protected:
  // One run of the game's services on the store in `dir`.
  Telemetry& StartUp() {
    // On a second call the old object goes first and a step runs before its successor is made, so
    // the two runs are not built side by side. References returned by an earlier call must not be
    // used after this.
    if (root != nullptr) {
      GetScene().Destroy(*root);
      RunSteps(1);
    }
    root = &GetScene().CreateObject("Game");
    auto& platform = root->AddComponent<PlatformManager>(std::make_unique<PreferenceStore>(dir.Path()));
    auto& settings = root->AddComponent<SettingsManager>(Handle<PlatformManager>(platform),
                                                         std::vector<DefaultSettingEntry>{{"soundVol", "8"}});
    auto& telemetry =
        root->AddComponent<Telemetry>(std::make_unique<RecordingSdk>(calls), Handle<SettingsManager>(settings),
                                      TelemetryConfig{"secret-key", "id123", "race_over", {}});
    // Each service is initialised after the one it holds a handle to: settings after platform,
    // telemetry after settings.
    platform.Init();
    settings.Init();
    telemetry.Init();
    return telemetry;
  }

  testing::TempDir dir;
  GameObject* root = nullptr;
  std::vector<std::string> calls;
};

TEST_F(TelemetryTest, InitWaitsSwitchesDebugOnInitialisesWithAnEmptyAppIdAndStarts) {
  LogCapture log;
  StartUp();
  EXPECT_EQ(calls, (std::vector<std::string>{"wait 60", "debug on", "init secret-key []", "start"}));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "[TELEMETRY]"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "RecordingSdk"));
  for (const auto& line : log.GetLines()) {
    EXPECT_EQ(line.text.find("secret-key"), std::string::npos) << line.text;
  }
}

TEST_F(TelemetryTest, RaceOverIsSentEveryTime) {
  Telemetry& telemetry = StartUp();
  calls.clear();
  LogCapture log;
  telemetry.RegisterEvent(telemetry.RaceOverKey());
  telemetry.RegisterEvent(telemetry.RaceOverKey());
  EXPECT_EQ(calls, (std::vector<std::string>{"send race_over 0", "send race_over 0"}));
  EXPECT_EQ(log.Count(LogLevel::Info, "[TELEMETRY] Registering event race_over "), 2);
}

TEST_F(TelemetryTest, FirstTimeOnlyEventIsSentOncePerInstallationAcrossRestarts) {
  LogCapture log;
  Telemetry& first = StartUp();
  calls.clear();
  first.RegisterEvenFirstTimeOnly("world1_done");
  first.RegisterEvenFirstTimeOnly("world1_done");
  first.RegisterEvenFirstTimeOnly("world2_done");
  EXPECT_EQ(calls, (std::vector<std::string>{"send world1_done 0", "send world2_done 0"}));
  const auto infos = log.At(LogLevel::Info);
  const auto at = std::find(infos.begin(), infos.end(), "[TELEMETRY] Registering event world1_done first time only");
  ASSERT_NE(at, infos.end());
  // The first-time path logs its own line and then passes through the ordinary registration, whose
  // line follows directly.
  EXPECT_EQ(*(at + 1), "[TELEMETRY] Registering event world1_done ");

  Telemetry& second = StartUp();
  calls.clear();
  log.Clear();
  second.RegisterEvenFirstTimeOnly("world1_done");
  second.RegisterEvenFirstTimeOnly("world2_done");
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(log.Contains(LogLevel::Info, "world1_done"));
  // A new store on the directory reads what was saved: the event's own name is the key and set is
  // the mark. An event named like a setting would thus share that setting's key.
  EXPECT_EQ(PreferenceStore(dir.Path()).GetString("world1_done"), "set");
}

TEST_F(TelemetryTest, FirstTimeOnlyEventNamedLikeASettingIsRefused) {
  Telemetry& telemetry = StartUp();
  calls.clear();
  LogCapture log;
  // Of these names, soundVol alone is among the fixture's defaults; highscore and language are
  // refused as well, and so is an empty name.
  for (const char* key : {"highscore", "soundVol", "language", ""}) {
    telemetry.RegisterEvenFirstTimeOnly(key);
  }
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(log.At(LogLevel::Error).size(), 4u);
  // Every level transition asks again: the refusal is reported once per name.
  telemetry.RegisterEvenFirstTimeOnly("highscore");
  telemetry.RegisterEvenFirstTimeOnly("");
  EXPECT_EQ(log.At(LogLevel::Error).size(), 4u);
  EXPECT_TRUE(calls.empty());
  // The text none is the fallback passed in, so getting it back shows that the refused event left
  // no mark.
  EXPECT_EQ(PreferenceStore(dir.Path()).GetString("highscore", "none"), "none");
  EXPECT_TRUE(Telemetry::IsUsableFirstTimeKey("world3_done", {"soundVol"}));
  EXPECT_FALSE(Telemetry::IsUsableFirstTimeKey("extraKey", {"extraKey"}));
}

TEST_F(TelemetryTest, CallbacksWriteToTheSdkLog) {
  Telemetry& telemetry = StartUp();
  calls.clear();
  telemetry.onConversionDataSuccess("{}");
  telemetry.onConversionDataFail("e1");
  telemetry.onAppOpenAttribution("{}");
  telemetry.onAppOpenAttributionFailure("e2");
  EXPECT_EQ(calls, (std::vector<std::string>{"log onConversionDataSuccess {}", "log onConversionDataFail e1",
                                             "log onAppOpenAttribution {}", "log onAppOpenAttributionFailure e2"}));
}

}  // namespace
}  // namespace kolva
