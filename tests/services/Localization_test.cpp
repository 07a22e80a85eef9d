/*
 * Checks how a semicolon-separated text table becomes a dictionary of languages and keys, and how
 * lookups behave when something is absent. Each table goes in through a loader callback, and the
 * constructor reads it at once, so a LogCapture has to exist before the Localization whose load
 * errors it counts. Lookups report failure in the returned text, as a [MISSINGLANG] or
 * [MISSINGKEY] marker, so the tests compare strings. Loading reports malformed lines, while
 * ReportGaps, called separately, reports absent texts. The last test applies both to the shipped
 * table.
 */
#include "services/Localization.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "platform/io/LogCapture.hpp"
#include "platform/io/TextResources.hpp"

namespace kolva {
namespace {

// The returned loader owns its copy of the text, so a temporary may be passed in. It answers to
// the one name "localization"; a request for another name looks like an absent resource.
Localization::TextLoader From(std::string text) {
  return [text = std::move(text)](std::string_view name) -> std::optional<std::string> {
    if (name != "localization") {
      return std::nullopt;
    }
    return text;
  };
}

// Upper and lower case are mapped for more than ASCII, and the same way whatever the device's
// locale: "ČEŠTINA" gives "Čeština", and an empty name stays empty.
TEST(FormatLanguageKeyTest, LowerCasesThenCapitalisesWithoutCulture) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"ENGLISH", "English"},
      {"english", "English"},
      {"eNgLiSh", "English"},
      {"čeština", "Čeština"},
      {"ČEŠTINA", "Čeština"},
      {"FRANÇAIS", "Français"},
      {"português", "Português"},
      {"MAGYAR", "Magyar"},
      {"РУССКИЙ", "Русский"},
      {"русский", "Русский"},
      {"TÜRKÇE", "Türkçe"},
      {"ÉSPAÑOL", "Éspañol"},
      {"POLSKI", "Polski"},
      {"ŁÓDŹ", "Łódź"},
      {"İNGİLİZCE", "Ingilizce"},  // dotted capital I lowers to i, dotless i uppers to I
      {"ılık", "Ilık"},
      {"ΕΛΛΗΝΙΚΆ", "Ελληνικά"},
      {"KEY", "Key"},
      {"x", "X"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Localization::FormatLanguageKey(c.in), c.out) << c.in;
  }
}

// A cell that is present but empty is a text, while a cell the line never reaches is a missing
// key. "empty;;" therefore gives "" for English and Français, but the marker for Deutsch. The "\r"
// and "\n" literals after "spaced" join into one \r\n line ending, which must not leak into the
// last cell.
TEST(LocalizationTest, HeaderCasesNormaliseAndCellsKeepEverything) {
  Localization l10n(From("KEY;english;FRANÇAIS;Deutsch\n"
                         "options_music;Music;Musique\r\n"
                         "spaced; lead and trail ;;\r"
                         "\n"
                         "empty;;\n"
                         "\n"),
                    "English");
  EXPECT_EQ(l10n.AvailableLanguages(), (std::vector<std::string>{"English", "Français", "Deutsch"}));
  EXPECT_EQ(l10n.GetText("options_music"), "Music");
  EXPECT_EQ(l10n.GetText("Français", "options_music"), "Musique");
  EXPECT_EQ(l10n.GetText("Deutsch", "options_music"), "[MISSINGKEY]options_music");
  // Spaces inside a cell belong to the text and are not trimmed.
  EXPECT_EQ(l10n.GetText("English", "spaced"), " lead and trail ");
  EXPECT_EQ(l10n.GetText("Français", "spaced"), "");
  EXPECT_EQ(l10n.GetText("Deutsch", "spaced"), "");
  EXPECT_EQ(l10n.GetText("English", "empty"), "");
  EXPECT_EQ(l10n.GetText("Français", "empty"), "");
  EXPECT_EQ(l10n.GetText("Deutsch", "empty"), "[MISSINGKEY]empty");
  EXPECT_EQ(l10n.GetText("English", ""), "[MISSINGKEY]");  // blank lines add nothing
  // Only header names are normalised when loading. Lookups match language and key exactly, so
  // "english" and "Options_music" both miss.
  EXPECT_EQ(l10n.GetText("english", "options_music"), "[MISSINGLANG]english");
  EXPECT_EQ(l10n.GetText("Options_music"), "[MISSINGKEY]Options_music");
}

TEST(LocalizationTest, SetLangaugeTakesAnyNameAndRaisesTheChange) {
  Localization l10n(From("KEY;English;Polski\ngame_score;Score;Wynik\n"), "English");
  int changes = 0;
  // Subscribing after construction means that only the two calls below can be counted. The unknown
  // language raises the change just as the known one does.
  l10n.OnLangaugeChanged.SubscribeFunction([&] { ++changes; });
  l10n.SetLangauge("Klingon");
  EXPECT_EQ(l10n.CurrentLanguage(), "Klingon");
  // The key exists in the table, yet the language marker is returned, because no column is named
  // Klingon.
  EXPECT_EQ(l10n.GetText("game_score"), "[MISSINGLANG]Klingon");
  l10n.SetLangauge("Polski");
  EXPECT_EQ(l10n.GetText("game_score"), "Wynik");
  EXPECT_EQ(changes, 2);
}

TEST(LocalizationTest, MissingResourceLeavesAnEmptyDictionary) {
  LogCapture log;
  Localization l10n([](std::string_view) { return std::optional<std::string>(); }, "English");
  EXPECT_EQ(log.Count(LogLevel::Info, "[L10N] Loading dictionary"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "[L10N] Cannot load dictionary asset"), 1);
  EXPECT_TRUE(l10n.AvailableLanguages().empty());
  // The current language stays English although no column was loaded, so the lookup fails on the
  // language and never gets as far as the key.
  EXPECT_EQ(l10n.GetText("game_score"), "[MISSINGLANG]English");
}

// Skipped columns keep their position: in "a;A;x;AP;dup" the third text still belongs to Polski.
// The short line "c;C" is no loading error; an absent text is a matter for ReportGaps.
TEST(LocalizationTest, BrokenLinesAreReportedOnceEachAndLoadingGoesOn) {
  LogCapture log;
  Localization l10n(From("KEY;English;;Polski;ENGLISH\n"
                         "a;A;x;AP;dup\n"
                         "b;B;x;BP;dup;extra;more\n"
                         "a;again\n"
                         "c;C\n"),
                    "English");
  // The empty and the repeated header cells are skipped columns.
  EXPECT_EQ(l10n.AvailableLanguages(), (std::vector<std::string>{"English", "Polski"}));
  EXPECT_EQ(l10n.GetText("Polski", "a"), "AP");
  EXPECT_EQ(l10n.GetText("a"), "A");  // the first line of a key wins
  EXPECT_EQ(l10n.GetText("Polski", "b"), "BP");
  EXPECT_EQ(l10n.GetText("c"), "C");  // loading went on
  const auto errors = log.At(LogLevel::Error);
  ASSERT_EQ(errors.size(), 4u) << ::testing::PrintToString(errors);
  EXPECT_EQ(l10n.GetLoadErrorCount(), 4);
  EXPECT_NE(errors[0].find("cell 3 is empty"), std::string::npos);
  EXPECT_NE(errors[1].find("English (cell 5) is named twice"), std::string::npos);
  EXPECT_NE(errors[2].find("line 3: key b has 6 texts for 4 columns"), std::string::npos);
  EXPECT_NE(errors[3].find("line 4: key a stands on an earlier line"), std::string::npos);
}

// The table holds every code key except options_music, then adds two incomplete lines. Those added
// keys must not be code keys themselves, or they would repeat an earlier line and break the check
// for a clean load.
TEST(LocalizationTest, GapsAreReportedOnceEachWithTheLineAndTheLanguages) {
  std::string table = "KEY;English;Polski;Deutsch\n";
  for (const std::string& key : Localization::CodeKeys()) {
    if (key != "options_music") {
      table += key + ";a;b;c\n";
    }
  }
  table += "game_pause;Paused;\n";  // an empty text is a text: only Deutsch lacks one
  table += "lonely\n\n";
  LogCapture log;
  Localization l10n(From(table), "English");
  EXPECT_TRUE(log.At(LogLevel::Error).empty()) << "the table reads as the rules allow";
  // One report for each incomplete line, however many languages it lacks, plus one for the code
  // key without a line: 1 + 1 + 1.
  EXPECT_EQ(l10n.ReportGaps(), 3);
  const auto errors = log.At(LogLevel::Error);
  ASSERT_EQ(errors.size(), 3u) << ::testing::PrintToString(errors);
  // The header, then every code key but one: game_pause and lonely come after.
  const std::size_t pauseLine = Localization::CodeKeys().size() + 1;
  EXPECT_NE(errors[0].find("[L10N] Dictionary line " + std::to_string(pauseLine) +
                           ": key game_pause has no text for 1 of the 3 languages (Deutsch)"),
            std::string::npos)
      << errors[0];
  EXPECT_NE(errors[1].find("line " + std::to_string(pauseLine + 1) +
                           ": key lonely has no text for 3 of the 3 languages (English, Polski, Deutsch)"),
            std::string::npos)
      << errors[1];
  EXPECT_NE(errors[2].find("there is no line for the key options_music"), std::string::npos) << errors[2];
  EXPECT_EQ(l10n.GetText("Deutsch", "game_pause"), "[MISSINGKEY]game_pause");  // what the player sees there

  // This capture starts before the second dictionary is built, so the single error it ends with is
  // the failed load; ReportGaps adds nothing to it.
  LogCapture none;
  const Localization missing([](std::string_view) { return std::optional<std::string>(); }, "English");
  EXPECT_EQ(missing.ReportGaps(), 0) << "a table that could not be read was reported already";
  EXPECT_EQ(none.At(LogLevel::Error).size(), 1u);
}

// The first column serves as the key column even when its heading is blank, so the lookup works
// despite the one error.
TEST(LocalizationTest, EmptyKeyHeadingIsReported) {
  LogCapture log;
  Localization l10n(From(";English\nk;v\n"), "English");
  EXPECT_EQ(l10n.GetText("k"), "v");
  EXPECT_EQ(log.At(LogLevel::Error).size(), 1u);
}

TEST(LocalizationTest, ShippedTableHasElevenLanguagesAndEveryKeyTheCodeAsksFor) {
  const TextResources resources(KOLVA_TEST_DATA_DIR);
  LogCapture log;
  // The loader borrows resources, which is declared first and so outlives the dictionary.
  Localization l10n([&](std::string_view name) { return resources.Load(name); }, "English");
  EXPECT_TRUE(log.At(LogLevel::Error).empty()) << ::testing::PrintToString(log.At(LogLevel::Error));
  const std::vector<std::string> languages{"English", "Français", "Italiano", "Deutsch", "Español", "Português",
                                           "Čeština", "Magyar",   "Polski",   "Русский", "Türkçe"};
  // The comparison covers the order too, which is the order of the columns in the table.
  EXPECT_EQ(l10n.AvailableLanguages(), languages);
  EXPECT_EQ(l10n.GetLoadErrorCount(), 0);
  EXPECT_EQ(l10n.ReportGaps(), 0) << ::testing::PrintToString(log.At(LogLevel::Error));
  for (const std::string& lang : languages) {
    for (const std::string& key : Localization::CodeKeys()) {
      const std::string text = l10n.GetText(lang, key);
      // Both markers begin with "[MISSING", so one search catches an absent language as well as an
      // absent key.
      EXPECT_EQ(text.find("[MISSING"), std::string::npos) << lang << " " << key;
      EXPECT_FALSE(text.empty()) << lang << " " << key;
    }
    // The points popup writes "+", the digits and this text with nothing in
    // between: the word brings its own space ("+10 points", not "+10points").
    const std::string points = l10n.GetText(lang, "game_points");
    // Exactly one leading space and at least one character after it: " points" passes, while
    // "points", " " and "  points" fail.
    EXPECT_TRUE(points.size() > 1 && points[0] == ' ' && points[1] != ' ') << lang << " \"" << points << '"';
    // The labels the title card, options card, pause overlay, transition card
    // and results panel show.
    for (const char* key : {"title_start", "title_options", "title_leaderboards", "options_title", "options_return",
                            "game_pause", "game_resume", "game_return", "transition_hourslater", "results_lastscore",
                            "results_retry", "results_return", "results_leaderboards"}) {
      const std::string text = l10n.GetText(lang, key);
      EXPECT_EQ(text.find("[MISSING"), std::string::npos) << lang << " " << key;
      EXPECT_FALSE(text.empty()) << lang << " " << key;
    }
  }
}

}  // namespace
}  // namespace kolva
