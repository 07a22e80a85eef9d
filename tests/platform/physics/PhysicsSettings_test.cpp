/*
 * Checks how gravity is read from JSON and what happens when that fails. The in-memory tests share
 * a helper that parses text under a fixed file name and passes the root to the settings; the file
 * tests call Load directly. Errors go to a report, while the returned settings still hold the
 * default gravity.
 */
#include "platform/physics/PhysicsSettings.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/data/DataFile.hpp"
#include "platform/data/DataReport.hpp"

namespace kolva {
namespace {

using ::testing::HasSubstr;

PhysicsSettings ReadText(const std::string& text, DataReport& report) {
  DataFile file;
  PhysicsSettings settings;
  // Text that does not parse never reaches Read, so the settings are returned as constructed.
  if (file.Parse(text, "physics.json", report)) {
    settings.Read(file.GetRoot(report));
  }
  return settings;
}

TEST(PhysicsSettingsTest, ReadsGravity) {
  DataReport report;
  const PhysicsSettings settings = ReadText(R"({"gravity": [1.5, -20]})", report);
  EXPECT_FALSE(report.HasErrors()) << report.ToString();
  EXPECT_EQ(settings.GetGravity(), Vec2(1.5f, -20.0f));
}

struct BadCase {
  const char* text;
  const char* message;
};

TEST(PhysicsSettingsTest, BadFieldsAreReportedAndKeepTheDefaultGravity) {
  // The rows cover a wrong type, too few numbers, an unknown key, a root that is not an object,
  // and text cut off midway. The last has no field path to report, so its message gives a line.
  const BadCase cases[] = {
      {R"({"gravity": "down"})", "physics.json: /gravity: expected"},
      {R"({"gravity": [0]})", "physics.json: /gravity: expected"},
      {R"({"gravty": [0, -1]})", "gravty"},
      {R"([0, -9.81])", "physics.json: /: expected an object"},
      {R"({"gravity": [0, -9.81)", "physics.json: line"},
  };
  for (const BadCase& c : cases) {
    DataReport report;
    const PhysicsSettings settings = ReadText(c.text, report);
    EXPECT_THAT(report.ToString(), HasSubstr(c.message)) << c.text;
    EXPECT_EQ(settings.GetGravity(), PhysicsWorld::DEFAULT_GRAVITY) << c.text;
  }
}

TEST(PhysicsSettingsTest, MissingFileIsReportedAndGivesDefaults) {
  DataReport report;
  const PhysicsSettings settings = PhysicsSettings::Load("/nonexistent-kolva-dir/physics.json", report);
  EXPECT_TRUE(report.HasErrors());
  EXPECT_EQ(settings.GetGravity(), PhysicsWorld::DEFAULT_GRAVITY);
}

TEST(PhysicsSettingsTest, ShippedFileIsValid) {
  DataReport report;
  // The gravity expected below is the one in the data file, so the two must be changed together.
  const PhysicsSettings settings = PhysicsSettings::Load(std::string(KOLVA_TEST_DATA_DIR) + "/physics.json", report);
  EXPECT_FALSE(report.HasErrors()) << report.ToString();
  EXPECT_EQ(settings.GetGravity(), Vec2(0.0f, -9.81f));
}

}  // namespace
}  // namespace kolva
