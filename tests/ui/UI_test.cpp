/*
 * Tests the UI root that frames the game picture, makes panels from templates, and runs the fades
 * and wipes between screens. The first fixture builds it from the shipped template with small
 * panel and border tables of its own, then checks the scene's rectangles, colours and active
 * flags. Time passes only through RunSteps, so a test starts an effect, runs a counted number of
 * steps and looks at the state. The last test uses the whole game instead, to check a caption's
 * fit in each language.
 */
#include "ui/UI.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GameUiFixture.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/io/LogCapture.hpp"
#include "platform/io/PreferenceStore.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiComponents.hpp"
#include "platform/ui/UiSystem.hpp"
#include "services/Localization.hpp"
#include "services/PlatformManager.hpp"
#include "services/ServicesComponents.hpp"
#include "services/SettingsManager.hpp"
#include "support/EngineFixture.hpp"
#include "testkit/TempDir.hpp"
#include "ui/AUIPanel.hpp"
#include "ui/UIComponents.hpp"

namespace kolva {
namespace {

// The smallest panel that can be made. The "Panel" template carries it and "NoPanel" does not,
// which lets the tests tell a missing template from one without a panel component.
class TestPanel final : public AUIPanel {
 public:
  KOLVA_COMPONENT(TestPanel, AUIPanel)
};

// Reads the whole file into one string. A file that cannot be opened gives an empty string and no
// error here.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// The shipped "UI" template on a 1920 × 1080 screen, with two panel
/// templates and a settings store of its own.
class UITest : public testing::EngineFixture {
 protected:
  UITest() {
    // Component types are registered before the templates are added and checked, since the
    // templates name their components by these types.
    RegisterUiComponents(registry);
    RegisterServicesComponents(registry);
    RegisterGameUiComponents(registry);
    registry.Register<TestPanel>("TestPanel");
    DataReport report;
    library.AddFromText("UI", ReadFile(KOLVA_TEST_DATA_DIR "/templates/UI.json"), "UI.json", report);
    library.AddFromText("Panel", R"({"components": [{"type": "RectTransform"}, {"type": "TestPanel"}]})", "Panel.json",
                        report);
    library.AddFromText("NoPanel", R"({"components": [{"type": "RectTransform"}]})", "NoPanel.json", report);
    // Reports from the three templates gather in one report, which is printed whole if the check
    // fails.
    EXPECT_TRUE(library.CheckAll(report)) << report.ToString();
    AddSystemsAndStore();
  }

  /// The UI and tween systems and a settings store, in a fresh engine.
  void AddSystemsAndStore() {
    UiSystem::Install(GetEngine(), "");
    GetEngine().AddSystem(std::make_unique<TweenManager>(), StepPhase::Animation);
    GameObject& store = GetScene().CreateObject("Store");
    // The store is kept in the test's temporary folder, so the settings of whoever runs the tests
    // are not touched.
    auto& platform = store.AddComponent<PlatformManager>(std::make_unique<PreferenceStore>(prefs.Path()));
    // Where no border is stored, "1" is used, so a plain Build applies the first setting.
    settings = &store.AddComponent<SettingsManager>(Handle<PlatformManager>(platform),
                                                    std::vector<DefaultSettingEntry>{{"border", "1"}});
    settings->Init();
  }
  // Pointers and references into the old scene must not be used after this. The settings member is
  // set anew; the registry and the templates are kept.
  void Restart() {
    ResetEngine();
    AddSystemsAndStore();
  }

  /// Builds the UI for a screen of `aspect` (width / height) with three
  /// border settings: the first usable at the reference shape, all framing.
  UI& Build(float aspect = 16.0f / 9.0f) {
    GetEngine().GetDevice().SetAspectRatio(aspect);
    // The device and the UI are told the same shape. The height stays at 1080 units, so an aspect
    // of 20:9 gives 1080 × 20 / 9 = 2400 units of width.
    GetEngine().GetSystem<UiSystem>().SetScreenSize({1080.0f * aspect, 1080.0f});
    GameObject* canvas = library.Instantiate("UI", GetScene());
    EXPECT_NE(canvas, nullptr);
    UI& ui = *canvas->GetComponent<UI>();
    // The library, the settings and both tables are handed over before Init, which works from
    // them.
    ui.SetTemplateLibrary(library);
    ui.SetSettings(Handle<SettingsManager>(settings));
    // TitleScreen has no row, and LeaderboardsScreen has a template without a panel; the panel
    // tests rely on both.
    ui.SetPanels({{"", EUIPanel::OptionsScreen, "Panel"},
                  {"", EUIPanel::SplashScreen, "Panel"},
                  {"", EUIPanel::LeaderboardsScreen, "NoPanel"}});
    // The three differ in what the tests look at: the first alone is usable at 16:9, and the third
    // has borders but no background.
    ui.SetBorderSettings({{"ui/borders/meadow_background", true, 1.78f, true, "", ""},
                          {"ui/borders/forest_background", true, 1.78f, false, "", ""},
                          {"", true, 1.78f, false, "", ""}});
    ui.Init();
    return ui;
  }

  // Looks at the object's own flag and not at its parents. A path that finds nothing counts as not
  // shown.
  static bool Shown(const GameObject* object) { return object != nullptr && object->IsActiveSelf(); }
  GameObject* Find(const std::string& path) { return GetScene().Find("UI/" + path); }

  testing::TempDir prefs;
  ComponentRegistry registry;
  TemplateLibrary library{registry};
  SettingsManager* settings = nullptr;
};

TEST_F(UITest, BorderSettingsOfferedFollowTheScreensShape) {
  struct Case {
    float aspect;
    int offered;
    const char* what;
  };
  // The reference is about 1.778. An aspect of 1.80 is 0.022 wider and still counts as the
  // reference, 2.222 is clearly wider, and 1.333 is narrower.
  const Case cases[] = {
      {16.0f / 9.0f, 1, "at the reference: only the one usable in 16:9"},
      {1.80f, 1, "within the tolerance"},
      {20.0f / 9.0f, 3, "wider: every setting"},
      {4.0f / 3.0f, 0, "narrower: none"},
  };
  for (const Case& c : cases) {
    // Each shape needs a UI built from the start, and a scene with an earlier one in it would
    // confuse the lookups by path.
    Restart();
    UI& ui = Build(c.aspect);
    EXPECT_EQ(ui.BorderSettingsCount(), c.offered) << c.what;
    EXPECT_EQ(Shown(Find("GameFrame/Background")), c.offered > 0) << c.what;
    EXPECT_EQ(Shown(Find("GameFrame/LeftBorder")), c.offered > 0) << c.what;
  }
}

TEST_F(UITest, AStoredBorderOutOfRangeOrNoNumberNeverIndexesPastTheList) {
  settings->SaveSetting("border", "3");  // the third: borders, no background
  UI& wide = Build(20.0f / 9.0f);
  EXPECT_EQ(wide.BorderSettingsCount(), 3);
  // With three settings the valid numbers are 1 to 3. These lie just below, just above and far
  // below, and the third setting must stay as it was applied.
  for (const int outside : {0, 4, -7}) {
    wide.SetupBorders(outside);
    EXPECT_FALSE(Shown(Find("GameFrame/Background"))) << outside << " changes nothing";
    EXPECT_TRUE(Shown(Find("GameFrame/LeftBorder"))) << outside << " changes nothing";
  }

  Restart();
  // A number past the end is not replaced by the default: no setting is applied at all, so
  // background and border stay hidden as in the template.
  settings->SaveSetting("border", "5");
  Build(20.0f / 9.0f);
  EXPECT_FALSE(Shown(Find("GameFrame/Background"))) << "the scene's own state stays";
  EXPECT_FALSE(Shown(Find("GameFrame/LeftBorder")));

  Restart();
  LogCapture log;
  // Text that is no number is treated differently from a number out of range: an error is logged
  // and the default is used, but the stored text is not overwritten.
  settings->SaveSetting("border", "wide");
  UI& fallback = Build(20.0f / 9.0f);
  EXPECT_EQ(fallback.BorderSettingsCount(), 3);
  EXPECT_TRUE(Shown(Find("GameFrame/Background"))) << "the default, 1, is applied";
  EXPECT_FALSE(log.At(LogLevel::Error).empty());
  EXPECT_EQ(settings->LoadSetting("border"), "wide") << "the stored text is kept";
}

TEST_F(UITest, AFramedSettingShowsTheGameAtTheReferenceShapeInTheMiddle) {
  UI& ui = Build(20.0f / 9.0f);  // 2400 × 1080 canvas units
  RunSteps(1);
  auto* game = Find("GameFrame/GameImage")->GetComponent<RectTransform>();
  const UiRect framed = game->GetRect();
  // The width is 1080 × 16 / 9 = 1920. It does not come from the setting's limit of 1.78, which
  // would give 1922.4 and miss the tolerance.
  EXPECT_NEAR(framed.width, 1920.0f, 1.0f);
  EXPECT_NEAR(framed.Center().x, 1200.0f, 0.5f);
  const UiRect uv = ui.GameImage()->GetUvRect();
  // The frame shows 1920 of 2400 units, so the picture is cut to 0.8 of its width, starting at
  // 0.1. Cutting it by the same share as the frame keeps its proportions.
  EXPECT_NEAR(uv.width, framed.width / 2400.0f, 1e-4f) << "the centre of the picture, not squeezed";
  EXPECT_NEAR(uv.x, (1.0f - uv.width) / 2.0f, 1e-4f);
  const UiRect left = Find("GameFrame/LeftBorder")->GetComponent<RectTransform>()->GetRect();
  // The border is centred on the frame's left edge, at 1200 - 960 = 240, so it hides the seam
  // between picture and background.
  EXPECT_NEAR(left.Center().x, framed.XMin(), 0.5f);

  ui.SetupBorders(nullptr);
  EXPECT_NEAR(game->GetRect().width, 2400.0f, 0.5f) << "nothing to frame with: the game covers the screen";
  EXPECT_FLOAT_EQ(ui.GameImage()->GetUvRect().width, 1.0f);
}

TEST_F(UITest, PanelsAreMadeInsideTheSafeAreaOrAtSiblingPlaceOneOfTheCanvas) {
  UI& ui = Build();
  GameObject& canvas = ui.GetGameObject();
  AUIPanel* inside = ui.InstantiatePanel(EUIPanel::OptionsScreen, true);
  ASSERT_NE(inside, nullptr);
  EXPECT_EQ(inside->GetGameObject().GetParent(), &ui.GetSafeArea()->GetGameObject());
  AUIPanel* outside = ui.InstantiatePanel(EUIPanel::SplashScreen, false);
  ASSERT_NE(outside, nullptr);
  EXPECT_EQ(outside->GetGameObject().GetParent(), &canvas);
  // Place 0 belongs to GameFrame, so the panel comes directly after it and before the canvas's
  // other children.
  EXPECT_EQ(outside->GetGameObject().GetSiblingIndex(), 1);
  EXPECT_EQ(canvas.GetChild(0)->GetName(), "GameFrame");

  ui.SetPanelVisibility(EUIPanel::OptionsScreen, false);
  EXPECT_FALSE(inside->GetGameObject().IsActiveSelf());
  ui.SetPanelVisibility(EUIPanel::OptionsScreen, true);
  EXPECT_TRUE(inside->GetGameObject().IsActiveSelf());

  LogCapture log;
  EXPECT_EQ(ui.InstantiatePanel(EUIPanel::TitleScreen, true), nullptr);
  // The message gives the panel id as its number, and 0 is the number of TitleScreen.
  EXPECT_EQ(log.At(LogLevel::Error).at(0), "Missing prefab 0");
  EXPECT_EQ(ui.InstantiatePanel(EUIPanel::LeaderboardsScreen, true), nullptr) << "a template without a panel";
  ui.SetPanelVisibility(EUIPanel::LeaderboardsScreen, false);
  // The object was made and is kept under its id even though InstantiatePanel returned null. Being
  // no panel, it is left active by the call above.
  EXPECT_TRUE(ui.GetInstance(static_cast<int>(EUIPanel::LeaderboardsScreen))->IsActiveSelf())
      << "only panels are shown or hidden";

  ui.DestroyPanel(EUIPanel::OptionsScreen);
  // The instance is looked up again after a step, as destroying may take until then to be
  // complete.
  RunSteps(1);
  EXPECT_EQ(ui.GetInstance(static_cast<int>(EUIPanel::OptionsScreen)), nullptr);
}

TEST_F(UITest, ASecondRowOfAPanelIdIsReportedAndReplacesTheFirst) {
  UI& ui = Build();
  LogCapture log;
  // The first row names a template without a panel, so the non-null result at the end can come
  // only from the second row.
  ui.SetPanels({{"", EUIPanel::OptionsScreen, "NoPanel"}, {"", EUIPanel::OptionsScreen, "Panel"}});
  // The entry name was given empty and is filled in from the panel id, already before Init.
  EXPECT_EQ(ui.GetPanels().at(0).EntryName, "OptionsScreen");
  ui.Init();
  EXPECT_EQ(log.At(LogLevel::Error).at(0), "UI Prefab Database Duplicated entry: OptionsScreen");
  EXPECT_NE(ui.InstantiatePanel(EUIPanel::OptionsScreen, true), nullptr);
}

TEST_F(UITest, FadeOutLeavesTheImageOpaqueAndFadeInHidesItThenCallsBack) {
  UI& ui = Build();
  Image& fade = *ui.GetFadeOutImage();
  // A second has 60 steps. Rounding to the nearest guards against a product that falls just below
  // a whole number and would lose a step.
  const int fadeSteps = static_cast<int>(std::lround(ui.GetFadeOutDuration() * 60.0f));
  int outDone = -1;
  int inDone = -1;
  ui.FadeOut([&] { outDone = static_cast<int>(GetEngine().GetStepCount()); });
  EXPECT_TRUE(fade.GetGameObject().IsActiveSelf());
  // The fade starts from clear black as soon as it is asked for, before the first step.
  EXPECT_EQ(fade.GetColor(), (Color{0, 0, 0, 0}));
  const int start = static_cast<int>(GetEngine().GetStepCount());
  RunSteps(fadeSteps / 2);
  EXPECT_GT(fade.GetColor().a, 0.1f);
  EXPECT_LT(fade.GetColor().a, 0.95f);
  EXPECT_EQ(outDone, -1);
  // With the half already run this goes well past the end, so the colour below is the resting
  // state. The callback's step shows the exact length.
  RunSteps(fadeSteps);
  EXPECT_EQ(outDone - start, fadeSteps);
  EXPECT_EQ(fade.GetColor(), (Color{0, 0, 0, 1}));
  EXPECT_TRUE(fade.GetGameObject().IsActiveSelf()) << "stays, covering what lies beneath";

  ui.FadeIn([&] { inDone = static_cast<int>(GetEngine().GetStepCount()); });
  // One step more than the fade's length leaves room for the hiding and the callback at its end.
  RunSteps(fadeSteps + 1);
  EXPECT_EQ(fade.GetColor().a, 0.0f);
  EXPECT_FALSE(fade.GetGameObject().IsActiveSelf());
  EXPECT_GT(inDone, outDone);

  // A missing callback is allowed; without an image the callback comes at once.
  ui.FullScreenFadeOut();
  bool called = false;
  ui.TargetFadeOut(nullptr, [&] { called = true; });
  EXPECT_TRUE(called);
}

TEST_F(UITest, AFadeStartedWhileAnotherRunsTakesOverFromWhereItStands) {
  UI& ui = Build();
  Image& fade = *ui.GetFadeOutImage();
  ui.FadeOut();
  // Long enough to be opaque, so the fade back in starts from full cover.
  RunSteps(60);
  bool inDone = false;
  bool outDone = false;
  ui.FadeIn([&] { inDone = true; });
  RunSteps(6);
  // The fade in is now caught partway. The bounds make sure that the takeover below starts from
  // neither end.
  const float alpha = fade.GetColor().a;
  ASSERT_GT(alpha, 0.2f);
  ASSERT_LT(alpha, 0.95f);
  ui.FadeOut([&] { outDone = true; });
  EXPECT_FLOAT_EQ(fade.GetColor().a, alpha) << "no flash back to clear";
  // Only the part of the fade that is left: (1 - alpha) of its length.
  const int left = static_cast<int>((1.0f - alpha) * ui.GetFadeOutDuration() * 60.0f) + 2;
  RunSteps(left);
  EXPECT_TRUE(outDone);
  EXPECT_EQ(fade.GetColor().a, 1.0f);
  // Gives the replaced fade time in which it would have ended, had it still been running.
  RunSteps(60);
  EXPECT_FALSE(inDone) << "the fade it replaced never calls back";
  EXPECT_TRUE(fade.GetGameObject().IsActiveSelf());
}

TEST_F(UITest, TheOverlayCoversTheWholeScreenWhileThePanelsKeepToTheSafeArea) {
  // The margins are set before the UI is built. The left one puts the edge at 60, and the top one,
  // 30, puts the upper edge at 1080 - 30 = 1050, as y grows upwards.
  GetEngine().GetSystem<UiSystem>().SetSafeAreaMargins({60.0f, 30.0f, 60.0f, 24.0f});
  UI& ui = Build(20.0f / 9.0f);
  ui.SetupBorders(nullptr);
  RunSteps(1);
  const UiRect safe = ui.GetSafeArea()->GetRect();
  EXPECT_NEAR(safe.XMin(), 60.0f, 0.5f);
  EXPECT_NEAR(safe.YMax(), 1080.0f - 30.0f, 0.5f);
  for (const char* covering : {"Overlay/FadeOut", "Overlay/Wipe", "Overlay/HoursLater"}) {
    SCOPED_TRACE(covering);
    const UiRect rect = Find(covering)->GetComponent<RectTransform>()->GetRect();
    EXPECT_NEAR(rect.XMin(), 0.0f, 0.5f);
    EXPECT_NEAR(rect.XMax(), 2400.0f, 0.5f);
    EXPECT_NEAR(rect.YMin(), 0.0f, 0.5f);
    EXPECT_NEAR(rect.YMax(), 1080.0f, 0.5f);
  }
  // The card's words keep to the safe area.
  ui.SetHoursLaterVisible(true);
  // The card has just been made visible, so a step is run before its rectangle is read.
  RunSteps(1);
  const UiRect content = Find("Overlay/HoursLater/Content")->GetComponent<RectTransform>()->GetRect();
  EXPECT_NEAR(content.XMin(), safe.XMin(), 0.5f);
  EXPECT_NEAR(content.YMax(), safe.YMax(), 0.5f);
}

TEST_F(UITest, FadesStandStillWhileThePauseHoldsTime) {
  UI& ui = Build();
  bool done = false;
  ui.FadeOut([&] { done = true; });
  RunSteps(5);
  const float alpha = ui.GetFadeOutImage()->GetColor().a;
  GetClock().SetTimeScale(0.0f);
  // Steps still run while the time scale is 0, so this shows that the fade follows scaled time and
  // not the number of steps.
  RunSteps(120);
  EXPECT_FLOAT_EQ(ui.GetFadeOutImage()->GetColor().a, alpha);
  EXPECT_FALSE(done);
  GetClock().SetTimeScale(1.0f);
  RunSteps(60);
  EXPECT_TRUE(done);
}

TEST_F(UITest, WipeOutCoversFromTheLeftAndWipeInUncoversFromTheLeft) {
  UI& ui = Build();
  RunSteps(1);
  GameObject& wipeObject = *Find("Overlay/Wipe");
  auto& wipe = *wipeObject.GetComponent<RectTransform>();
  const UiRect area = wipe.GetParentRect();
  const int steps = static_cast<int>(std::lround(ui.GetWipeDuration() * 60.0f));
  bool covered = false;
  ui.WipeOut([&] {
    // The wipe object is hidden when the wipe ends, so what is to take its place has to be shown
    // in this callback.
    covered = true;
    ui.SetHoursLaterVisible(true);
  });
  RunSteps(steps / 2);
  // Halfway, the left edge has not moved and the width is about half. The tolerance of a twentieth
  // allows for a step or so either way.
  UiRect half = wipe.GetRect();
  EXPECT_NEAR(half.XMin(), area.XMin(), 0.5f);
  EXPECT_NEAR(half.width, area.width / 2.0f, area.width * 0.05f);
  RunSteps(steps);
  EXPECT_TRUE(covered);
  EXPECT_FALSE(wipeObject.IsActiveSelf());
  EXPECT_TRUE(Shown(ui.GetHoursLaterPanel()));

  ui.SetHoursLaterVisible(false);
  bool uncovered = false;
  ui.WipeIn([&] { uncovered = true; });
  EXPECT_TRUE(wipeObject.IsActiveSelf());
  RunSteps(steps / 2);
  half = wipe.GetRect();
  // Now the right edge stands still and the left one moves, so the uncovered part grows from the
  // left.
  EXPECT_NEAR(half.XMax(), area.XMax(), 0.5f) << "what is left covered is the right side";
  EXPECT_NEAR(half.width, area.width / 2.0f, area.width * 0.05f);
  RunSteps(steps);
  EXPECT_TRUE(uncovered);
  EXPECT_FALSE(wipeObject.IsActiveSelf());
  // Wiping in works from the other side, so the rectangle must be back in its first state at the
  // end, or the next wipe out would start from the wrong edge.
  EXPECT_EQ(wipe.GetPivot(), (Vec2{0.0f, 0.5f}));
  EXPECT_EQ(wipe.GetSizeDelta(), (Vec2{0.0f, 0.0f}));
}

// With reduced motion the wipes keep their time but nothing moves: the area
// is covered whole from the first step to the last, then uncovered at once.
TEST_F(UITest, WithReducedMotionTheWipesCoverWholeAndDoNotMove) {
  UI& ui = Build();
  ui.SetReducedMotion(true);
  RunSteps(1);
  GameObject& wipeObject = *Find("Overlay/Wipe");
  auto& wipe = *wipeObject.GetComponent<RectTransform>();
  const UiRect area = wipe.GetParentRect();
  const int steps = static_cast<int>(std::lround(ui.GetWipeDuration() * 60.0f));
  for (const bool covering : {true, false}) {
    bool done = false;
    if (covering) {
      ui.WipeOut([&] { done = true; });
    } else {
      ui.WipeIn([&] { done = true; });
    }
    // Stops one step short of the wipe's length, so that the object is still expected to be active
    // in each pass.
    for (int step = 0; step < steps - 1; ++step) {
      RunSteps(1);
      const UiRect now = wipe.GetRect();
      ASSERT_TRUE(wipeObject.IsActiveSelf()) << step;
      ASSERT_NEAR(now.XMin(), area.XMin(), 0.5f) << step;
      ASSERT_NEAR(now.width, area.width, 0.5f) << step;
    }
    // Together with the loop this is one step more than the length, enough for the callback and
    // the hiding.
    RunSteps(2);
    EXPECT_TRUE(done) << "the same time as a moving wipe";
    EXPECT_FALSE(wipeObject.IsActiveSelf());
  }
}

/// The UI as the game root builds it.
class UIScreenTest : public testing::GameUiFixture {};

// Here the card is made by the game and not by the small fixture above, so its caption comes from
// the real text tables.
TEST_F(UIScreenTest, TheHoursLaterCardReadsInEveryLanguageAtBothScreenShapes) {
  for (const int width : {1280, 2400}) {
    ResetEngine();
    StartGame(width, width == 1280 ? 720 : 1080);
    Game::UI().SetHoursLaterVisible(true);
    // Fetched again for each width, since the earlier card went with the engine that was reset.
    GameObject* card = Game::UI().GetHoursLaterPanel();
    ASSERT_NE(card, nullptr);
    for (const std::string& language : std::vector<std::string>(Game::L10N().AvailableLanguages())) {
      // The caption is not refreshed by the test, so it has to follow the language by itself
      // before it is compared and measured.
      Game::L10N().SetLangauge(language);
      Draw();
      const Text* caption = card->GetComponentInChildren<Text>();
      EXPECT_EQ(caption->GetText(), Game::L10N().GetText("transition_hourslater"));
      EXPECT_EQ(LabelsThatOverflow(*card), std::vector<std::string>()) << language << " " << width;
    }
  }
}

}  // namespace
}  // namespace kolva
