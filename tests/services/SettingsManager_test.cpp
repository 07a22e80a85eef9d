/*
 * Checks how settings are seeded, read back and repaired across start-ups of the game. StartUp
 * builds a PlatformManager and a SettingsManager on one scene object over a preference store in a
 * temporary directory, and calling it again in a test plays the next launch on the same stored
 * data. The first launch writes the device language and the defaults; later ones keep what is
 * there. Reads then fall back to a default when a value is absent or is no usable number, and the
 * tests look at both the result and the log.
 */
#include "services/SettingsManager.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/io/LogCapture.hpp"
#include "platform/io/PreferenceStore.hpp"
#include "services/PlatformManager.hpp"
#include "support/EngineFixture.hpp"
#include "testkit/TempDir.hpp"

namespace kolva {
namespace {

// There is no entry for language, because that value comes from the device. The 8 for soundVol is
// the fallback that the integer tests below expect.
const std::vector<DefaultSettingEntry> DEFAULTS{
    {"soundVol", "8"}, {"musicVol", "6"}, {"border", "1"}, {"highscore", "0"}, {"lastscore", "0"}};

class SettingsManagerTest : public testing::EngineFixture {
 protected:
  // One start-up of the platform services and settings on a store in `dir`.
  SettingsManager& StartUp(const std::string& locale, std::vector<DefaultSettingEntry> defaults = DEFAULTS) {
    // A second start-up removes the old object and runs a step before the store is opened again.
    // References returned by an earlier StartUp must not be used after this.
    if (root != nullptr) {
      GetScene().Destroy(*root);
      RunSteps(1);
    }
    // The locale has to be set before the Init calls, since the first start-up turns it into the
    // stored language.
    GetEngine().GetDevice().SetLocale(locale);
    root = &GetScene().CreateObject("Game");
    auto& platform = root->AddComponent<PlatformManager>(std::make_unique<PreferenceStore>(dir.Path()));
    auto& settings = root->AddComponent<SettingsManager>(Handle<PlatformManager>(platform), std::move(defaults));
    // The platform goes first, because the settings reach it through their handle.
    platform.Init();
    settings.Init();
    return settings;
  }
  // Reads through a store of its own, so it shows what was really written to the directory and not
  // what the running services hold in memory.
  std::map<std::string, std::string> Stored() { return PreferenceStore(dir.Path()).GetAll(); }

  // Each test gets its own directory, so its first StartUp finds no stored values, while later
  // ones in that test find what was left there.
  testing::TempDir dir;
  // Not owned: the scene holds the object. Null means there is nothing to tear down before the
  // next StartUp.
  GameObject* root = nullptr;
};

TEST_F(SettingsManagerTest, FirstStartUpStoresTheDeviceLanguageAndEveryDefaultAndLaterOnesRewriteNothing) {
  StartUp("pl_PL.UTF-8");
  const std::map<std::string, std::string> first{{"language", "Polski"}, {"soundVol", "8"},  {"musicVol", "6"},
                                                 {"border", "1"},        {"highscore", "0"}, {"lastscore", "0"}};
  EXPECT_EQ(Stored(), first);

  // New author defaults and another device language change nothing stored.
  StartUp("de_DE.UTF-8",
          {{"soundVol", "3"}, {"musicVol", "3"}, {"border", "2"}, {"highscore", "9"}, {"lastscore", "9"}});
  EXPECT_EQ(Stored(), first);
}

// The device speaks Turkish on the second launch, but detection only fills in a language that is
// not stored yet.
TEST_F(SettingsManagerTest, AChosenLanguageSurvivesEveryStartUp) {
  StartUp("en_US.UTF-8").SaveSetting("language", "Deutsch");
  EXPECT_EQ(StartUp("tr_TR.UTF-8").LoadSetting("language"), "Deutsch");
}

TEST_F(SettingsManagerTest, ReadsFallBackToTheDefaultThenTheMissingDefaultMarker) {
  SettingsManager& settings = StartUp("en_US");
  // With no stored value, no default and no fallback from the caller, the key itself is put before
  // the marker. A fallback given by the caller is used even when it is empty.
  EXPECT_EQ(settings.LoadSetting("foo"), "fooMISSINGDEFAULT");
  EXPECT_EQ(settings.LoadSetting("foo", ""), "");
  settings.SaveSetting("highscore", "1250");
  EXPECT_EQ(settings.LoadSetting("highscore"), "1250");
  settings.SaveSetting("border", "");
  EXPECT_EQ(settings.LoadSetting("border"), "");  // empty is kept, not defaulted
  settings.SaveSetting("only_saved", "x");
  // Keys lists the default entries in sorted order. Stored names without a default, such as
  // language and only_saved, do not appear.
  EXPECT_EQ(settings.Keys(), (std::vector<std::string>{"border", "highscore", "lastscore", "musicVol", "soundVol"}));
}

TEST_F(SettingsManagerTest, DuplicateDefaultIsReportedAndTheFirstOneIsBothStoredAndTheFallback) {
  // The capture must come before StartUp, which is when the duplicate is noticed.
  LogCapture log;
  SettingsManager& settings = StartUp("en", {{"soundVol", "8"}, {"soundVol", "2"}});
  EXPECT_EQ(log.Count(LogLevel::Error, "[SETTINGS] Found default entry duplicate soundVol"), 1);
  EXPECT_EQ(settings.LoadSetting("soundVol"), "8");  // the first one was written
  EXPECT_EQ(settings.Keys().size(), 1u);
  // A broken stored value falls back to the same default the store was given.
  settings.SaveSetting("soundVol", "loud");
  EXPECT_EQ(settings.LoadIntSetting("soundVol"), 8);
}

TEST_F(SettingsManagerTest, IntegerThatDoesNotParseLogsAndReadsAsTheDefault) {
  SettingsManager& settings = StartUp("en");
  struct Case {
    const char* stored;
    int expected;
    bool error;
  };
  // Spaces around and a leading + are as plain as the number itself.
  const Case cases[] = {{"7", 7, false},         {"0", 0, false},   {"-3", -3, false},         {" 7", 7, false},
                        {"7\t ", 7, false},      {"+7", 7, false},  {"loud", 8, true},         {"", 8, true},
                        {"  ", 8, true},         {"+", 8, true},    {"+-7", 8, true},          {"1 2", 8, true},
                        {"7.5", 8, true},        {"0x10", 8, true}, {"\xEF\xBC\x97", 8, true},  // a full-width 7
                        {"99999999999", 8, true}};
  for (const Case& c : cases) {
    settings.SaveSetting("soundVol", c.stored);
    // A fresh capture after the save counts only what this one read logs.
    LogCapture log;
    EXPECT_EQ(settings.LoadIntSetting("soundVol"), c.expected) << '"' << c.stored << '"';
    EXPECT_EQ(log.At(LogLevel::Error).size(), c.error ? 1u : 0u) << '"' << c.stored << '"';
  }
  EXPECT_EQ(settings.LoadSetting("soundVol"), "99999999999");  // the stored text is left alone
  {
    // The message names the file a hand edit has to fix, the key and the value.
    settings.SaveSetting("soundVol", "loud");
    LogCapture log;
    settings.LoadIntSetting("soundVol");
    EXPECT_EQ(log.Count(LogLevel::Error, "[SETTINGS] " + dir.Path() + "/" + PreferenceStore::FILE_NAME +
                                             ": setting soundVol holds \"loud\", expected a whole number; using 8"),
              1);
  }
  settings.SaveIntSetting("highscore", 1250);
  EXPECT_EQ(settings.LoadSetting("highscore"), "1250");
  // No default and nothing stored: the marker is no number, so 0.
  EXPECT_EQ(settings.LoadIntSetting("nothing"), 0);
}

// Two kinds of bad value end differently: a number outside the range goes to the nearest limit, 14
// to 10 and -300 to 0, while text that is no number gives the default 8. Either way there is one
// error, and the limits themselves are valid.
TEST_F(SettingsManagerTest, RangedIntegerIsClampedWithOneErrorNamingTheValueAndTheStoredTextIsKept) {
  SettingsManager& settings = StartUp("en");
  struct Case {
    const char* stored;
    int expected;
    std::size_t errors;
  };
  const Case cases[] = {{"0", 0, 0},  {"10", 10, 0},  {"4", 4, 0},   {"11", 10, 1}, {"14", 10, 1},
                        {"-1", 0, 1}, {"-300", 0, 1}, {"loud", 8, 1}};  // no number: the default, which is in range
  for (const Case& c : cases) {
    settings.SaveSetting("soundVol", c.stored);
    LogCapture log;
    EXPECT_EQ(settings.LoadIntSetting("soundVol", 0, 10), c.expected) << '"' << c.stored << '"';
    EXPECT_EQ(log.At(LogLevel::Error).size(), c.errors) << '"' << c.stored << '"';
    // Clamping affects only the returned number; a read never writes the corrected value back.
    EXPECT_EQ(settings.LoadSetting("soundVol"), c.stored);
  }
  settings.SaveSetting("soundVol", "14");
  LogCapture log;
  settings.LoadIntSetting("soundVol", 0, 10);
  EXPECT_EQ(log.Count(LogLevel::Error, "[SETTINGS] " + dir.Path() + "/" + PreferenceStore::FILE_NAME +
                                           ": setting soundVol holds 14, expected a whole number from 0 to 10; "
                                           "using 10"),
            1);
}

TEST_F(SettingsManagerTest, TruncatedStoreIsMovedAsideAndTheGameStartsFromDefaults) {
  StartUp("pl_PL");
  // The services are shut down before the file is overwritten by hand. Clearing root then keeps
  // the next StartUp from destroying the same object twice.
  GetScene().Destroy(*root);
  RunSteps(1);
  root = nullptr;
  {
    std::FILE* file = std::fopen((dir.Path() + "/" + PreferenceStore::FILE_NAME).c_str(), "w");
    // The text stops in the middle of a string, so the whole file fails to parse and not just one
    // value.
    std::fputs("{\"language\": \"Pol", file);
    std::fclose(file);
  }
  LogCapture log;
  SettingsManager& settings = StartUp("fr_FR.UTF-8");
  EXPECT_FALSE(log.At(LogLevel::Error).empty());
  // Français in place of the earlier Polski shows that nothing of the old store was kept and that
  // the language was detected anew.
  EXPECT_EQ(settings.LoadSetting("language"), "Français");
  EXPECT_EQ(settings.LoadSetting("soundVol"), "8");
}

// The language part of the locale decides and the region does not, so fr_CA gives Français. A
// language without a table, like ja_JP, and the plain C and POSIX locales give English.
TEST_F(SettingsManagerTest, DeviceLanguagesMapToTheTableNames) {
  StartUp("en");
  PlatformManager& platform = *root->GetComponent<PlatformManager>();
  const std::pair<const char*, const char*> cases[] = {
      {"en_GB.UTF-8", "English"}, {"fr_CA", "Français"},  {"it_IT", "Italiano"}, {"de_AT", "Deutsch"},
      {"es_MX", "Español"},       {"pt_BR", "Português"}, {"cs_CZ", "Čeština"},  {"hu_HU", "Magyar"},
      {"pl_PL", "Polski"},        {"ru_RU", "Русский"},   {"tr_TR", "Türkçe"},   {"ja_JP.UTF-8", "English"},
      {"C", "English"},           {"POSIX", "English"},
  };
  for (const auto& [locale, name] : cases) {
    // The locale is looked up again on each call, so no new start-up is needed between cases.
    GetEngine().GetDevice().SetLocale(locale);
    EXPECT_EQ(platform.DetectSystemLanguage(), name) << locale;
  }
}

TEST_F(SettingsManagerTest, OnlineHooksDoNothing) {
  StartUp("en");
  PlatformManager& platform = *root->GetComponent<PlatformManager>();
  bool called = false;
  for (int run = 0; run < 3; ++run) {
    // Neither callback may run, whatever the score; the rounds pass 0, 100 and 200.
    platform.ReportScore(
        100 * run, [&] { called = true; }, [&] { called = true; });
    platform.ProcessAuthentication(true);
    platform.DisplayLeaderboards();
    platform.PlatformUpdate();
  }
  EXPECT_FALSE(called);
  // Even ProcessAuthentication(true) leaves the player unauthenticated.
  EXPECT_FALSE(platform.IsAuthenticated());
}

}  // namespace
}  // namespace kolva
