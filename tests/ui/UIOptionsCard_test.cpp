/*
 * Drives the options card inside a started game: which rows it makes, how their values step, and
 * what a change does to the settings, the sound, the borders and the language. A test fills the
 * stored settings first, then opens the card, which starts the game, saves those settings and
 * builds the rows from them. Rows are found by their label key and worked through their arrow
 * buttons, or through keys and gamepad. Results are read back from the settings, from the shown
 * text and from the captured log, where a click sound leaves a line.
 */
#include "ui/UIOptionsCard.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameUiFixture.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Image.hpp"
#include "services/Localization.hpp"
#include "services/SettingsManager.hpp"
#include "services/TipSettings.hpp"
#include "ui/UI.hpp"
#include "ui/UIOptionsSlot.hpp"

namespace kolva::testing {
namespace {

// Tests set the stored member before calling OpenCard, because the rows take their first values
// from the settings when the card is built.
class UIOptionsCardTest : public GameUiFixture {
 protected:
  // The audio manager tells of every sound it starts at debug level.
  UIOptionsCardTest() { Log::SetLevel(LogLevel::Debug); }
  // The log level is shared by the whole program, so it is put back for the tests that follow.
  ~UIOptionsCardTest() override { Log::SetLevel(LogLevel::Info); }

  /// Starts the game on a screen of that size, then makes and builds the card.
  UIOptionsCard& OpenCard(int width = 1920, int height = 1080, const std::string& locale = "en_US.UTF-8") {
    StartGame(width, height, locale);
    for (const auto& [key, value] : stored) {
      // The settings belong to the running game, so they are saved after it starts, but before the
      // card is made. Saving here does not go through a row, so no row handler runs for these
      // values.
      Game::Settings().SaveSetting(key, value);
    }
    auto* card = dynamic_cast<UIOptionsCard*>(Game::UI().InstantiatePanel(EUIPanel::OptionsScreen, true));
    EXPECT_NE(card, nullptr);
    card->Init();
    return *card;
  }

  UIOptionsSlot& Slot(UIOptionsCard& card, const std::string& label) {
    // The row's object name carries the label key, such as "UIOptionSlot[options_music]", so the
    // lookup does not depend on the language.
    GameObject* row = card.GetGameObject().FindChild("UIOptionSlot[" + label + "]");
    EXPECT_NE(row, nullptr) << label;
    return *row->GetComponent<UIOptionsSlot>();
  }

  /// Clicks a row's arrow as a pointer would ("Prev" or "Next").
  static void Press(UIOptionsSlot& slot, const char* arrow) {
    slot.GetGameObject().FindChild(arrow)->GetComponent<Button>()->Click();
  }

  // Counts the click lines logged so far. The total includes clicks from before the test's own
  // presses, so tests compare it with an earlier count.
  int Clicks() const { return log.Count(LogLevel::Debug, "[Audio] Playing UI_Click 1"); }

  std::vector<std::pair<std::string, std::string>> stored;
  LogCapture log;
};

TEST_F(UIOptionsCardTest, RowsFollowTheTableWithTheBorderRowOnlyWhenMoreThanOneSettingIsOffered) {
  struct Case {
    int width;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {1920,  // 16:9: one setting offered
       {"UIOptionsHeader[OPTIONS_VOLUME]", "UIOptionSlot[options_sounds]", "UIOptionSlot[options_music]",
        "UIOptionsSpacer", "UIOptionSlot[options_language]", "UIOptionSlot[options_reduced_motion]",
        "UIOptionSlot[options_shadow]", "UIOptionSlot[options_tips]"}},
      {2400,  // 20:9: every setting
       {"UIOptionsHeader[OPTIONS_VOLUME]", "UIOptionSlot[options_sounds]", "UIOptionSlot[options_music]",
        "UIOptionsSpacer", "UIOptionSlot[options_border]", "UIOptionSlot[options_language]",
        "UIOptionSlot[options_reduced_motion]", "UIOptionSlot[options_shadow]", "UIOptionSlot[options_tips]"}},
  };
  for (const Case& c : cases) {
    // Both cases start a game within one test, so the engine is emptied before the next start.
    ResetEngine();
    UIOptionsCard& card = OpenCard(c.width, 1080);
    std::vector<std::string> names;
    for (const Handle<GameObject>& row : card.GetOptions()) {
      // An empty handle gets a name of its own, so a missing row shows up in the comparison below
      // and is not dereferenced.
      names.push_back(row ? row->GetName() : "none");
    }
    EXPECT_EQ(names, c.names) << c.width;
    const auto& children = card.GetGameObject().GetChildren();
    // Rows are added as children of the card too, so the button must come after the last of them.
    EXPECT_EQ(children.back(), card.GetReturnButton()) << "the return button stays below the rows";
    EXPECT_EQ(card.GetOptions().front()->GetComponentInChildren<Text>()->GetText(), "Volume");
  }
}

TEST_F(UIOptionsCardTest, VolumesStopAtTheirEndsAndBordersAndLanguagesWrap) {
  // These values put the rows at an end of their range: 10 is the highest volume, 0 the lowest, 4
  // the last border setting at this width, and "Türkçe" the last language.
  stored = {{"soundVol", "10"}, {"musicVol", "0"}, {"border", "4"}, {"language", "Türkçe"}};
  UIOptionsCard& card = OpenCard(2400, 1080);
  struct Case {
    const char* slot;
    const char* arrow;
    const char* shown;
    const char* setting;
  };
  // The cases run in order on one card, so each starts from what the one before left. Sounds stay
  // at 10 on Next, then go down to 9; borders go from 4 round to 1, and Prev brings them back to
  // 4.
  const Case cases[] = {
      {"options_sounds", "Next", "10", "soundVol"},        {"options_sounds", "Prev", "9", "soundVol"},
      {"options_music", "Prev", "0", "musicVol"},          {"options_music", "Next", "1", "musicVol"},
      {"options_border", "Next", "1", "border"},           {"options_border", "Prev", "4", "border"},
      {"options_language", "Next", "English", "language"}, {"options_language", "Prev", "Türkçe", "language"},
  };
  // Raised by one in each pass, so the check holds for a press at a stopped end as well: sounds at
  // 10 still click.
  int clicks = Clicks();
  for (const Case& c : cases) {
    UIOptionsSlot& slot = Slot(card, c.slot);
    Press(slot, c.arrow);
    EXPECT_EQ(slot.GetShownValue(), c.shown) << c.slot << " " << c.arrow;
    EXPECT_EQ(Game::Settings().LoadSetting(c.setting), c.shown) << c.slot << " " << c.arrow;
    EXPECT_EQ(Clicks(), ++clicks) << "every press clicks, even one that changes nothing";
  }
}

TEST_F(UIOptionsCardTest, ABorderChangeShowsAtOnce) {
  stored = {{"border", "1"}};
  UIOptionsCard& card = OpenCard(2400, 1080);
  auto* background = GetScene().Find("Game/UI/GameFrame/Background");
  EXPECT_FALSE(background->IsActiveSelf()) << "setting 1 shows no picture";
  Press(Slot(card, "options_border"), "Next");
  EXPECT_TRUE(background->IsActiveSelf());
  // Stored border numbers count from 1 and the list from 0. After one step the setting is 2, which
  // is the entry at index 1.
  EXPECT_EQ(background->GetComponent<Image>()->GetSpriteName(),
            Game::UI().GetAvailableBorderSettings().at(1).Background);
}

TEST_F(UIOptionsCardTest, ALanguageChangeRelabelsEveryRowAtOnce) {
  stored = {{"language", "English"}};
  UIOptionsCard& card = OpenCard();
  UIOptionsSlot& language = Slot(card, "options_language");
  // One press moves from "English" to the next language; nothing else is refreshed by the test, so
  // the new labels below come from the change itself.
  Press(language, "Next");
  EXPECT_EQ(Game::L10N().CurrentLanguage(), "Français");
  EXPECT_EQ(language.GetShownValue(), "Français") << "a language name is shown as it stands";
  EXPECT_EQ(Slot(card, "options_sounds").GetLabel()->GetText(), "Sons");
  EXPECT_EQ(language.GetLabel()->GetText(), "Langue");
  EXPECT_EQ(card.GetOptions().front()->GetComponentInChildren<Text>()->GetText(), "Volume");
  EXPECT_EQ(card.GetReturnButton()->GetComponentInChildren<Text>()->GetText(), "Retour");
}

TEST_F(UIOptionsCardTest, AChangeIsStoredBeforeItsHandlerRunsAndShownAfterIt) {
  stored = {{"soundVol", "4"}};
  UIOptionsCard& card = OpenCard();
  std::string storedWhenHandled;
  std::string shownWhenHandled;
  // The handler needs the slot, but the slot exists only once the row is made. The pointer is
  // therefore captured by reference and filled in below, before the value is changed.
  UIOptionsSlot* slot = nullptr;
  GameObject* row = card.CreateRangedSlot("options_sounds", "soundVol", 0, 10, false, [&](const std::string&) {
    storedWhenHandled = Game::Settings().LoadSetting("soundVol");
    shownWhenHandled = slot->GetShownValue();
  });
  slot = row->GetComponent<UIOptionsSlot>();
  // Steps the value from 4 to 5. The handler must find 5 in the settings while the row still shows
  // 4; a handler that reads the setting can thus rely on the new value, but not on the row's text.
  slot->HandleNextValue();
  EXPECT_EQ(storedWhenHandled, "5");
  EXPECT_EQ(shownWhenHandled, "4");
  EXPECT_EQ(slot->GetShownValue(), "5");
}

TEST_F(UIOptionsCardTest, AStoredValueTheSlotDoesNotOfferOnlyClicksAndIsKept) {
  // Neither value is on offer: "loud" is no number from 0 to 10, and there is no seventh border
  // setting.
  stored = {{"soundVol", "loud"}, {"border", "7"}};
  UIOptionsCard& card = OpenCard(2400, 1080);
  UIOptionsSlot& sound = Slot(card, "options_sounds");
  UIOptionsSlot& border = Slot(card, "options_border");
  // The shown text may differ from the stored one: the row writes a capital, while the setting
  // stays "loud" to the end.
  EXPECT_EQ(sound.GetShownValue(), "Loud");
  EXPECT_EQ(border.GetShownValue(), "7");
  const int clicks = Clicks();
  for (UIOptionsSlot* slot : {&sound, &border}) {
    Press(*slot, "Next");
    Press(*slot, "Prev");
  }
  // Two rows with two presses each make four clicks, though neither setting changes.
  EXPECT_EQ(Clicks(), clicks + 4);
  EXPECT_EQ(Game::Settings().LoadSetting("soundVol"), "loud");
  EXPECT_EQ(Game::Settings().LoadSetting("border"), "7");
}

TEST_F(UIOptionsCardTest, ABackwardsRangeIsReportedAndMakesNoRow) {
  UIOptionsCard& card = OpenCard();
  // The lowest value, 5, lies above the highest, 4, so there is nothing to step through. The
  // caller gets null and must expect it.
  EXPECT_EQ(card.CreateRangedSlot("options_music", "musicVol", 5, 4, false, {}), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "Incorrect range for options_music setting"), 1);
}

TEST_F(UIOptionsCardTest, ReturnClicksThenRaisesItsEvent) {
  UIOptionsCard& card = OpenCard();
  // Starts at -1, which no count can be, so a handler that was not called is told apart from one
  // called before the click.
  int clicksWhenRaised = -1;
  card.OnReturnClicked.SubscribeFunction([&] { clicksWhenRaised = Clicks(); });
  const int before = Clicks();
  EXPECT_TRUE(card.GetReturnButton()->GetComponent<Button>()->Click());
  EXPECT_EQ(clicksWhenRaised, before + 1);
}

TEST_F(UIOptionsCardTest, EveryLabelFitsItsRowInEveryLanguageAtBothScreenShapes) {
  for (const int width : {1280, 2400}) {
    // Gives 1280 × 720, which is 16:9, and 2400 × 1080, which is 20:9 and has the border row as
    // well.
    const int height = width == 1280 ? 720 : 1080;
    ResetEngine();
    UIOptionsCard& card = OpenCard(width, height);
    // The loop walks a copy of the list, so changing the language inside it cannot disturb the
    // walk.
    for (const std::string& language : std::vector<std::string>(Game::L10N().AvailableLanguages())) {
      Game::L10N().SetLangauge(language);
      // The language is changed here without pressing the row, so the row is told to refresh its
      // value before the card is drawn and measured.
      Slot(card, "options_language").UpdateValue();
      Draw();
      EXPECT_EQ(LabelsThatOverflow(card.GetGameObject()), std::vector<std::string>()) << language << " " << width;
    }
  }
}

// One long walk down the card: each step relies on the selection and the values left by the one
// before, so a step put in the middle shifts what follows.
TEST_F(UIOptionsCardTest, KeysAndTheGamepadWorkTheWholeCardWithoutAPointer) {
  stored = {{"soundVol", "5"}, {"musicVol", "5"}};
  UIOptionsCard& card = OpenCard();
  EventSystem& events = GetEngine().GetSystem<UiSystem>().GetEventSystem();
  int returns = 0;
  card.OnReturnClicked.SubscribeFunction([&] { ++returns; });
  // Gives the button on the row's own object, which is what the event system selects. The arrows
  // are separate buttons on child objects.
  auto row = [&](const char* label) { return Slot(card, label).GetGameObject().GetComponent<Button>(); };
  EXPECT_EQ(events.GetSelected(), row("options_sounds")) << "the first row is selected when the card opens";
  RunSteps(1);
  EXPECT_TRUE(row("options_sounds")->GetGameObject().FindChild("Highlight")->IsActiveSelf()) << "and drawn so";
  // Right steps the selected row's value, not the selection: 5 becomes 6, and the south button
  // below makes it 7.
  TapKey(Key::Right);
  EXPECT_EQ(Game::Settings().LoadSetting("soundVol"), "6");
  TapPad(GamepadButton::South);
  EXPECT_EQ(Game::Settings().LoadSetting("soundVol"), "7") << "south steps the value too";
  TapPad(GamepadButton::DpadDown);
  EXPECT_EQ(events.GetSelected(), row("options_music"));
  TapPad(GamepadButton::DpadLeft);
  EXPECT_EQ(Game::Settings().LoadSetting("musicVol"), "4");
  TapKey(Key::Down);
  EXPECT_EQ(events.GetSelected(), row("options_language")) << "the spacer is passed";
  TapKey(Key::Down);
  EXPECT_EQ(events.GetSelected(), row("options_reduced_motion"));
  TapKey(Key::Right);
  EXPECT_EQ(Game::Settings().LoadSetting("reducedMotion"), "1");
  EXPECT_TRUE(Game::UI().IsReducedMotion()) << "applied at once";
  EXPECT_EQ(Slot(card, "options_reduced_motion").GetShownValue(), "On");
  TapKey(Key::Right);
  EXPECT_EQ(Game::Settings().LoadSetting("reducedMotion"), "0") << "the two values wrap";
  EXPECT_FALSE(Game::UI().IsReducedMotion());
  // The shadow of the best daily run: shown unless turned off.
  TapKey(Key::Down);
  EXPECT_EQ(events.GetSelected(), row("options_shadow"));
  EXPECT_EQ(Slot(card, "options_shadow").GetShownValue(), "On");
  // The row has two values, so Right from On wraps to "0", and Left from there wraps back to "1".
  TapKey(Key::Right);
  EXPECT_EQ(Game::Settings().LoadSetting("shadow"), "0");
  TapKey(Key::Left);
  EXPECT_EQ(Game::Settings().LoadSetting("shadow"), "1");
  // The tips: On shows every first-run tip again, Off learns them all.
  TapKey(Key::Down);
  EXPECT_EQ(events.GetSelected(), row("options_tips"));
  EXPECT_EQ(Slot(card, "options_tips").GetShownValue(), "Off") << "this store's player knows the game";
  // Turning the row also rewrites the learnt tips: On clears them to 0, and Off sets ALL_LEARNT.
  TapKey(Key::Right);
  EXPECT_EQ(Game::Settings().LoadSetting("tips"), "1");
  EXPECT_EQ(TipSettings::GetLearnt(Game::Settings()), 0) << "every tip shows again";
  EXPECT_EQ(Slot(card, "options_tips").GetShownValue(), "On");
  TapKey(Key::Right);
  EXPECT_EQ(TipSettings::GetLearnt(Game::Settings()), TipSettings::ALL_LEARNT);
  TapKey(Key::Down);
  EXPECT_EQ(events.GetSelected(), card.GetReturnButton()->GetComponent<Button>());
  TapKey(Key::Down);
  EXPECT_EQ(events.GetSelected(), card.GetReturnButton()->GetComponent<Button>()) << "the bottom stops";
  // Return is raised once here by the selected button. Escape and east below raise it without
  // needing the button pressed, which makes three.
  TapKey(Key::Enter);
  EXPECT_EQ(returns, 1);
  TapKey(Key::Escape);
  TapPad(GamepadButton::East);
  EXPECT_EQ(returns, 3) << "Escape and east go back";

  // Hiding the card must also stop it from listening: the Escape that follows leaves the count at
  // 3.
  card.GetGameObject().SetActive(false);
  EXPECT_EQ(events.GetSelected(), nullptr) << "a hidden card leaves nothing selected";
  TapKey(Key::Escape);
  EXPECT_EQ(returns, 3);

  // Shown again, as the title screen shows it: its first row is selected.
  card.GetGameObject().SetActive(true);
  // One step is run before the selection is read. It must be the first row again, not the return
  // button that was selected when the card was hidden.
  RunSteps(1);
  EXPECT_EQ(events.GetSelected(), row("options_sounds"));
  TapKey(Key::Down);
  EXPECT_EQ(events.GetSelected(), row("options_music"));
}

}  // namespace
}  // namespace kolva::testing
