/*
 * Feeds faulty template folders to the loader and compares the messages it reports word for word.
 * The table pairs each folder with its messages; every case gets its own library and report, so
 * nothing carries over from one folder to the next. The registered test components decide which
 * type and field names count as known. A second test takes the CheckFolder route, where the
 * problems end up in the log instead of a report.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestComponents.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/io/LogCapture.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"

namespace kolva::testing {
namespace {

// Messages are compared as a list, so their order matters as well as their text.
struct BadFolder {
  const char* folder;
  std::vector<std::string> messages;  // after "<folder>/"
};

std::string Folder(const char* name) {
  // The macro has to be a string literal, because it is joined to the next literal at compile
  // time. "cycle" gives the fixture directory followed by "/templates/bad/cycle".
  return std::string(KOLVA_TEST_FIXTURE_DIR "/templates/bad/") + name;
}

TEST(TemplateErrors, EachBadFixtureGivesOneMessageWithFilePathAndExpectation) {
  // Same order as in RegisterTestComponents. A type added or moved there changes the message and
  // must be changed here too.
  const std::string types = "Probe, Sprite, Animator, Mover";
  // Paths count from zero, so /components/1/type is the type of the second component. Reading goes
  // on after a problem: bad_position yields three messages for one file, and a cycle is reported
  // once from each of its two templates.
  const BadFolder cases[] = {
      {"bad_json",
       {"Broken.json: line 4, column 22: invalid JSON: syntax error while parsing object key - unexpected ','; "
        "expected string literal"}},
      {"unknown_type",
       {"Enemy.json: /components/1/type: expected a registered component type (" + types + "), got \"Jumper\""}},
      {"wrong_field_type", {"Runner.json: /components/1/m_Speed: expected a number, got a string"}},
      {"unresolved_path",
       {"Runner.json: /components/0/m_Animator/object: expected the path of an object in template \"Runner\", got "
        "\"Body/Sprit\"",
        "Runner.json: /components/0/m_Trail/1/object: expected the path of an object in template \"Runner\", got "
        "\"Tail\""}},
      {"missing_component",
       {"Runner.json: /components/0/m_Animator/object: expected an object with a Animator component, but \"Body\" has "
        "none"}},
      {"not_a_component_of_that_type",
       {"Runner.json: /components/0/m_Animator/component: expected a component that is a Animator, but Sprite is not "
        "one"}},
      {"missing_reference",
       {"Runner.json: /components/0/m_Animator: expected a component reference {\"object\": \"path/of/child\", "
        "\"component\": \"Type\"}, but the field is missing",
        "Runner.json: /components/1/m_Animator: expected a component reference {\"object\": \"path/of/child\", "
        "\"component\": \"Type\"}, got a string"}},
      {"unknown_field", {"Sign.json: /components/0/lable: unknown field for Probe"}},
      {"unknown_template",
       {"Level.json: /children/0/template: expected the name of a template in " + Folder("unknown_template") +
        ", got \"Nope\""}},
      {"cycle",
       {"A.json: /children/0/template: expected a template that does not include itself, got \"B\", which leads back "
        "to \"A\"",
        "B.json: /children/0/children/0/template: expected a template that does not include itself, got \"A\", which "
        "leads back to \"B\""}},
      {"child_without_name", {"Panel.json: /children/0/name: expected a string, but the field is missing"}},
      {"bad_position",
       {"Panel.json: /position: expected an array [x, y] of two numbers, got an array",
        "Panel.json: /rotation: expected a number, got a string",
        "Panel.json: /colour: unknown field for a template object (fields: name, tag, active, position, rotation, "
        "scale, components, children, template)"}},
  };
  ComponentRegistry registry;
  RegisterTestComponents(registry);
  for (const BadFolder& bad : cases) {
    // A fresh library, as names left from an earlier folder could satisfy a reference that should
    // fail.
    TemplateLibrary library(registry);
    DataReport report;
    EXPECT_FALSE(library.LoadFolder(Folder(bad.folder), report)) << bad.folder;
    std::vector<std::string> expected;
    for (const std::string& m : bad.messages) {
      // The table leaves out the folder, which differs from machine to machine.
      expected.push_back(Folder(bad.folder) + "/" + m);
    }
    EXPECT_EQ(report.GetMessages(), expected) << bad.folder;
    for (const std::string& name : library.GetNames()) {
      // A failed load may still keep templates under their names, and those must be marked
      // invalid. With no names left, the loop has nothing to check.
      EXPECT_FALSE(library.Find(name)->IsValid()) << bad.folder << " " << name;
    }
  }
}

TEST(TemplateErrors, CheckFolderLogsEveryProblemAndFails) {
  ComponentRegistry registry;
  RegisterTestComponents(registry);
  LogCapture capture;
  EXPECT_FALSE(TemplateLibrary::CheckFolder(Folder("bad_position"), registry));
  // One log entry per problem: the position, the rotation and the unknown field.
  EXPECT_EQ(capture.At(LogLevel::Error).size(), 3u);
  EXPECT_TRUE(TemplateLibrary::CheckFolder(KOLVA_TEST_FIXTURE_DIR "/templates/good", registry));

  // A folder that cannot be read must count as a failure and not pass as one without templates.
  EXPECT_FALSE(TemplateLibrary::CheckFolder(Folder("no_such_folder"), registry));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "no_such_folder: the template folder cannot be read"));
}

}  // namespace
}  // namespace kolva::testing
