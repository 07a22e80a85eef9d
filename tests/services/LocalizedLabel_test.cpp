#include "services/LocalizedLabel.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "services/Localization.hpp"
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

  LocalizedLabel& MakeLabel(const std::string& key, std::string& shown) {
    GameObject& object = GetScene().CreateObject("Label");
    object.SetActive(false);
    auto& label = object.AddComponent<LocalizedLabel>(key);
    label.SetLocalization(l10n);
    label.SetLabel([&shown](const std::string& text) { shown = text; });
    return label;
  }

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
  EXPECT_EQ(l10n->OnLangaugeChanged.GetCount(), 1u);

  object.SetActive(false);
  l10n->SetLangauge("Polski");  // inactive labels still follow
  EXPECT_EQ(shown, "Muzyka");
  l10n->SetLangauge("Klingon");
  EXPECT_EQ(shown, "[MISSINGLANG]Klingon");
  l10n->SetLangauge("English");
  EXPECT_EQ(shown, "Music");

  GetScene().Destroy(object);
  RunSteps(1);
  EXPECT_EQ(l10n->OnLangaugeChanged.GetCount(), 0u);
  l10n->SetLangauge("Polski");
  EXPECT_EQ(shown, "Music");
}

TEST_F(LocalizedLabelTest, EmptyKeyKeepsTheAuthorTextAndSetKeyUpdatesAtOnce) {
  std::string shown = "author text";
  LocalizedLabel& label = MakeLabel("", shown);
  label.GetGameObject().SetActive(true);
  l10n->SetLangauge("Polski");
  EXPECT_EQ(shown, "author text");
  label.SetKey("options_music");
  EXPECT_EQ(shown, "Muzyka");
  label.SetKey("nope");
  EXPECT_EQ(shown, "[MISSINGKEY]nope");
}

TEST_F(LocalizedLabelTest, ADictionaryThatIsGoneIsNotTouched) {
  std::string shown;
  LocalizedLabel& label = MakeLabel("options_music", shown);
  label.GetGameObject().SetActive(true);
  l10n.reset();
  GetScene().Destroy(label.GetGameObject());
  RunSteps(1);  // destroying the label after its dictionary must not crash
  EXPECT_EQ(shown, "Music");
}

}  // namespace
}  // namespace kolva
