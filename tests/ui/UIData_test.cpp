/*
 * Checks how the UI tables are read from a data folder's ui.json and how mistakes in them are
 * reported. The fixture writes a small folder, each test feeds it a JSON text, and UIData::Load
 * fills the tables while a DataReport gathers the problems. The tests then look at three things
 * together: the returned flag, the report's text and the rows that were kept. A second check,
 * CheckTemplates, runs on tables already loaded and compares the panel rows with a template
 * library.
 */
#include "ui/UIData.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/data/DataReport.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"
#include "testkit/TempDir.hpp"

namespace kolva {
namespace {

/// A data folder with one sprite and a ui.json of the test's choosing.
class UIDataTest : public ::testing::Test {
 protected:
  UIDataTest() {
    std::filesystem::create_directories(dir.Path() + "/sprites/ui");
    // The one sprite that exists here. Its name in the tables is "ui/frame": the path below
    // sprites/ without the extension.
    std::ofstream(dir.Path() + "/sprites/ui/frame.svg") << "<svg/>";
  }
  std::string Load(const std::string& text, UIData& out) {
    // The stream is a temporary, so the file is written and closed before the loader opens it. A
    // second call in the same test replaces the earlier text.
    std::ofstream(dir.Path() + "/ui.json") << text;
    DataReport report;
    // The outcome goes into a member so that the report's text can be the return value; read ok
    // after the call, not before.
    ok = UIData::Load(dir.Path(), out, report);
    return report.ToString();
  }
  testing::TempDir dir;
  bool ok = false;
};

TEST_F(UIDataTest, TheShippedTablesLoad) {
  UIData data;
  DataReport report;
  ASSERT_TRUE(UIData::Load(KOLVA_TEST_DATA_DIR, data, report)) << report.ToString();
  ASSERT_FALSE(data.BorderSettings.empty());
  EXPECT_TRUE(data.BorderSettings.front().UsableIn169) << "a 16:9 screen is offered a setting";
}

TEST_F(UIDataTest, ReadsPanelsAndBorderSettingsInOrder) {
  UIData data;
  const std::string errors = Load(R"({
    "panels": [{"PrefabID": "OptionsScreen", "PrefabObject": "Card"}, {"PrefabID": "GameplayScreen", "PrefabObject": "Hud"}],
    "borderSettings": [
      {"Background": "", "BordersVisible": false, "AspectRatioLimit": 1.78, "UsableIn169": true},
      {"Background": "ui/frame", "LeftBorder": "ui/frame", "BordersVisible": true, "AspectRatioLimit": 2, "UsableIn169": false}
    ]})",
                                  data);
  ASSERT_TRUE(ok) << errors;
  ASSERT_EQ(data.Panels.size(), 2u);
  EXPECT_EQ(data.Panels[1].PrefabID, EUIPanel::GameplayScreen);
  EXPECT_EQ(data.Panels[1].PrefabObject, "Hud");
  ASSERT_EQ(data.BorderSettings.size(), 2u);
  // An empty picture name is accepted and means no picture, and a border left out of the row, like
  // RightBorder below, reads as empty too.
  EXPECT_TRUE(data.BorderSettings[0].Background.empty());
  EXPECT_EQ(data.BorderSettings[1].Background, "ui/frame");
  EXPECT_EQ(data.BorderSettings[1].LeftBorder, "ui/frame");
  EXPECT_TRUE(data.BorderSettings[1].RightBorder.empty());
  EXPECT_FLOAT_EQ(data.BorderSettings[1].AspectRatioLimit, 2.0f);
}

TEST_F(UIDataTest, ProblemsAreReportedWithFileAndPathAndTheRowIsLeftOut) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"panels": [{"PrefabID": "Nope", "PrefabObject": "Card"}], "borderSettings": []})",
       "ui.json: /panels/0/PrefabID: expected the name of a panel id"},
      {R"({"panels": [{"PrefabID": "OptionsScreen", "PrefabObject": "A"}, {"PrefabID": "OptionsScreen", "PrefabObject": "B"}],
           "borderSettings": []})",
       "ui.json: /panels/1/PrefabID: expected each panel id once"},
      {R"({"panels": [{"PrefabID": "OptionsScreen"}], "borderSettings": []})", "ui.json: /panels/0/PrefabObject"},
      {R"({"panels": [], "borderSettings": [{"Background": "ui/gone", "BordersVisible": true, "AspectRatioLimit": 1.78, "UsableIn169": true}]})",
       "ui.json: /borderSettings/0/Background: expected the name of a sprite of sprites/, got \"ui/gone\""},
      {R"({"panels": [], "borderSettings": [{"BordersVisible": "yes", "AspectRatioLimit": 1.78, "UsableIn169": true}]})",
       "ui.json: /borderSettings/0/BordersVisible"},
      {R"({"panels": [], "borderSettings": [{"BordersVisible": true, "AspectRatioLimit": 0, "UsableIn169": true}]})",
       "ui.json: /borderSettings/0/AspectRatioLimit"},
      {R"({"panels": [], "borderSettings": [{"BordersVisible": true, "AspectRatioLimit": 1.7, "UsableIn169": true, "Colour": 1}]})",
       "ui.json: /borderSettings/0/Colour: unknown field"},
      {R"({"panels": [})", "ui.json"},
  };
  for (const Case& c : cases) {
    UIData data;
    const std::string errors = Load(c.text, data);
    EXPECT_FALSE(ok) << c.text;
    EXPECT_NE(errors.find(c.expected), std::string::npos) << c.text << "\n" << errors;
    // Two rows are given in the duplicate case, where one of them may stay, so the bound is one
    // and not zero.
    EXPECT_LE(data.Panels.size(), 1u);
    EXPECT_TRUE(data.BorderSettings.empty()) << c.text;
  }
}

TEST_F(UIDataTest, APanelTemplateTheLibraryLacksIsReportedAtItsRow) {
  UIData data;
  // The first row is dropped while loading because "Nope" is no panel id. The row that stays is
  // then the first in Panels, yet the report below must still call it /panels/1, its place in the
  // file.
  Load(R"({"panels": [{"PrefabID": "Nope", "PrefabObject": "X"}, {"PrefabID": "OptionsScreen", "PrefabObject": "Card"}],
           "borderSettings": []})",
       data);
  ComponentRegistry registry;
  // Nothing is added to this library, so "Card" cannot be found in it.
  TemplateLibrary library(registry);
  DataReport report;
  EXPECT_FALSE(data.CheckTemplates(library, report));
  EXPECT_NE(report.ToString().find("ui.json: /panels/1/PrefabObject: expected a template of templates/, got \"Card\""),
            std::string::npos)
      << report.ToString();
}

}  // namespace
}  // namespace kolva
