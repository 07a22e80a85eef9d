/*
 * Checks that a LocalizedLabel writes the text for its key when it is activated, and again
 * whenever the dictionary's language changes. Most tests catch the output in a plain string
 * through a callback; the last one builds the labels from a template and reads real Text elements.
 * In each case the dictionary is handed over while the object is inactive, because activation is
 * when the label first writes and subscribes to OnLangaugeChanged.
 */
#include "services/LocalizedLabel.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/data/DataReport.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiComponents.hpp"
#include "services/Localization.hpp"
#include "services/ServicesComponents.hpp"
#include "support/EngineFixture.hpp"

namespace kolva {
namespace {

class LocalizedLabelTest : public testing::EngineFixture {
 protected:
  LocalizedLabelTest()
      : l10n(std::make_shared<Localization>(
            [](std::string_view) -> std::optional<std::string> {
              return "KEY;English;Polski\noptions_music;Music;Muzyka\n";
            },
            "English")) {}

  // The object is switched off before the component is added, so that the dictionary and the
  // callback are both in place before the test activates it. The callback holds a reference to the
  // caller's string, where each later write can be seen.
  LocalizedLabel& MakeLabel(const std::string& key, std::string& shown) {
    GameObject& object = GetScene().CreateObject("Label");
    object.SetActive(false);
    auto& label = object.AddComponent<LocalizedLabel>(key);
    label.SetLocalization(l10n);
    label.SetLabel([&shown](const std::string& text) { shown = text; });
    return label;
  }

  // Shared with the labels, so a test can drop the fixture's own reference while a label still
  // exists.
  std::shared_ptr<Localization> l10n;
};

TEST_F(LocalizedLabelTest, FollowsLanguageChangesOnceFromActivationUntilDestruction) {
  std::string shown = "author text";
  LocalizedLabel& label = MakeLabel("options_music", shown);
  EXPECT_EQ(shown, "author text");  // not active yet
  GameObject& object = label.GetGameObject();
  object.SetActive(true);
  EXPECT_EQ(shown, "Music");
  object.SetActive(false);
  object.SetActive(true);
  // Going inactive and active again must not subscribe a second time, or one language change would
  // write the text twice.
  EXPECT_EQ(l10n->OnLangaugeChanged.GetCount(), 1u);

  object.SetActive(false);
  l10n->SetLangauge("Polski");  // inactive labels still follow
  EXPECT_EQ(shown, "Muzyka");
  l10n->SetLangauge("Klingon");
  EXPECT_EQ(shown, "[MISSINGLANG]Klingon");
  l10n->SetLangauge("English");
  EXPECT_EQ(shown, "Music");

  GetScene().Destroy(object);
  // The step lets the destruction take effect before the subscriptions are counted.
  RunSteps(1);
  EXPECT_EQ(l10n->OnLangaugeChanged.GetCount(), 0u);
  l10n->SetLangauge("Polski");
  // The language is Polski by now, so an unchanged "Music" shows that the destroyed label's
  // callback no longer runs.
  EXPECT_EQ(shown, "Music");
}

TEST_F(LocalizedLabelTest, EmptyKeyKeepsTheAuthorTextAndSetKeyUpdatesAtOnce) {
  std::string shown = "author text";
  LocalizedLabel& label = MakeLabel("", shown);
  label.GetGameObject().SetActive(true);
  l10n->SetLangauge("Polski");
  // With no key, neither the activation nor the language change writes anything, so the text set
  // beforehand survives.
  EXPECT_EQ(shown, "author text");
  label.SetKey("options_music");
  // The new key is looked up in the language current at that moment, Polski, without waiting for
  // another change.
  EXPECT_EQ(shown, "Muzyka");
  label.SetKey("nope");
  EXPECT_EQ(shown, "[MISSINGKEY]nope");
}

TEST_F(LocalizedLabelTest, ADictionaryThatIsGoneIsNotTouched) {
  std::string shown;
  LocalizedLabel& label = MakeLabel("options_music", shown);
  label.GetGameObject().SetActive(true);
  // The dictionary reference goes first and the label second, the reverse of the usual order, so
  // the label's clean-up cannot count on the dictionary.
  l10n.reset();
  GetScene().Destroy(label.GetGameObject());
  RunSteps(1);  // destroying the label after its dictionary must not crash
  EXPECT_EQ(shown, "Music");
}

TEST_F(LocalizedLabelTest, FromATemplateItFillsTheTextElement) {
  ComponentRegistry registry;
  RegisterUiComponents(registry);
  RegisterServicesComponents(registry);
  TemplateLibrary library(registry);
  DataReport report;
  // The root label has no m_Label and fills the Text on its own object, while the child label
  // names its target. The template starts inactive so that both labels can get the dictionary
  // before they first write.
  ASSERT_TRUE(library.AddFromText("Row",
                                  R"({"active": false, "components": [
                                        {"type": "Text", "text": "author"},
                                        {"type": "LocalizedLabel", "m_Key": "options_music"}],
                                      "children": [
                                        {"name": "Other", "components": [
                                          {"type": "Text"},
                                          {"type": "LocalizedLabel", "m_Key": "options_music",
                                           "m_Label": {"object": ""}}]}]})",
                                  "Row.json", report))
      << report.ToString();
  ASSERT_TRUE(library.CheckAll(report)) << report.ToString();
  GameObject* row = library.Instantiate("Row", GetScene());
  ASSERT_NE(row, nullptr);
  row->GetComponent<LocalizedLabel>()->SetLocalization(l10n);
  row->GetChild(0)->GetComponent<LocalizedLabel>()->SetLocalization(l10n);
  row->SetActive(true);
  EXPECT_EQ(row->GetComponent<Text>()->GetText(), "Music");
  l10n->SetLangauge("Polski");
  EXPECT_EQ(row->GetComponent<Text>()->GetText(), "Muzyka");
  // The child's label points at the root's Text.
  EXPECT_EQ(row->GetChild(0)->GetComponent<Text>()->GetText(), "");
}

}  // namespace
}  // namespace kolva
