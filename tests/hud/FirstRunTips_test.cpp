/*
 * Draws each first-run tip in each available language on three shapes of screen and checks that
 * the caption fits its rectangle and the card keeps within the safe area. For every shape the
 * engine is restarted, the HUD panel made and the tips component disabled, so that the test alone
 * decides which tip shows. The order of showing, stepping and then drawing matters, as the caption
 * is measured by its drawn raster.
 */
#include "hud/FirstRunTips.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"
#include "services/Localization.hpp"
#include "ui/AUIPanel.hpp"
#include "ui/GameUiFixture.hpp"
#include "ui/UI.hpp"

namespace kolva::testing {
namespace {

using Tip = FirstRunTips::Tip;

class FirstRunTipsLayoutTest : public GameUiFixture {};

/// The caption's words against its rectangle, in pixels, once drawn with
/// the game's own font: wider or taller than the rectangle is an overflow
/// ("text (w × h px > w × h px)"); empty when it fits.
std::string Overflow(const Text& caption) {
  const RectTransform& rect = *caption.GetGameObject().GetComponent<RectTransform>();
  // The rectangle is in canvas units while the raster is in pixels, so the canvas scale brings
  // both to pixels: 300 units at a scale of 1.5 are 450 px.
  const float scale = rect.FindCanvas()->GetScaleFactor();
  const float width = rect.GetRect().width * scale;
  const float height = rect.GetRect().height * scale;
  // One pixel of slack absorbs rounding. Against 450 px a raster of 451 fits and one of 452
  // overflows.
  if (static_cast<float>(caption.GetRasterWidth()) <= width + 1.0f &&
      static_cast<float>(caption.GetRasterHeight()) <= height + 1.0f) {
    return "";
  }
  return caption.GetText() + " (" + std::to_string(caption.GetRasterWidth()) + " × " +
         std::to_string(caption.GetRasterHeight()) + " px > " + std::to_string(static_cast<int>(width)) + " × " +
         std::to_string(static_cast<int>(height)) + " px)";
}

TEST_F(FirstRunTipsLayoutTest, EveryTipFitsItsCardInEveryLanguageOnEveryShapeOfScreen) {
  struct Screen {
    int width;
    int height;
    UiMargins safeArea;
  };
  for (const Screen& screen :
       {Screen{1280, 720, {}}, Screen{2400, 1080, {60.0f, 30.0f, 60.0f, 24.0f}}, Screen{1024, 768, {}}}) {
    const std::string shape = std::to_string(screen.width) + "x" + std::to_string(screen.height);
    SCOPED_TRACE(shape);
    ResetEngine();
    StartGame(screen.width, screen.height);
    GetEngine().GetSystem<UiSystem>().SetSafeAreaMargins(screen.safeArea);
    AUIPanel* hud = Game::UI().InstantiatePanel(EUIPanel::GameplayScreen, true);
    ASSERT_NE(hud, nullptr);
    FirstRunTips* tips = hud->GetGameObject().GetComponent<FirstRunTips>();
    ASSERT_NE(tips, nullptr);
    tips->SetEnabled(false);  // no run here: the card shows what it is given
    RunSteps(1);
    int laidOut = 0;
    // Loops over a copy of the list, so changing the language inside the loop cannot disturb the
    // iteration.
    for (const std::string& language : std::vector<std::string>(Game::L10N().AvailableLanguages())) {
      Game::L10N().SetLangauge(language);
      for (int t = 0; t < FirstRunTips::TIP_COUNT; ++t) {
        const Tip tip = static_cast<Tip>(t);
        // Passing through None first makes each tip a fresh showing rather than a change from the
        // one before it.
        tips->Show(Tip::None);
        tips->Show(tip);
        RunSteps(1);
        Draw();
        const Text& caption = *tips->GetCaption();
        ASSERT_TRUE(tips->GetCard()->IsActiveInHierarchy());
        EXPECT_EQ(caption.GetText(), Game::L10N().GetText(tips->GetKey(tip)));
        // An undrawn caption of zero width would pass the overflow check, so this has to hold for
        // that check to mean anything.
        EXPECT_GT(caption.GetRasterWidth(), 0) << "drawn";
        EXPECT_EQ(Overflow(caption), "") << language << ", " << FirstRunTips::TipName(tip);
        // The card stays inside the screen's safe area.
        const UiRect card = tips->GetCard()->GetComponent<RectTransform>()->GetRect();
        const UiRect safe = Game::UI().GetSafeArea()->GetRect();
        EXPECT_GE(card.XMin(), safe.XMin() - 0.5f);
        EXPECT_LE(card.XMax(), safe.XMax() + 0.5f);
        EXPECT_LE(card.YMax(), safe.YMax() + 0.5f);
        ++laidOut;
      }
    }
    // Guards against an empty pass: with no languages listed, the loops would run no checks and
    // the test would succeed.
    EXPECT_EQ(laidOut, 11 * FirstRunTips::TIP_COUNT) << "every tip in all eleven languages";
  }
}

}  // namespace
}  // namespace kolva::testing
