#include "flow/SplashScreenState.hpp"

#include <string>
#include <vector>

#include "FlowFixture.hpp"
#include "flow/UILogos.hpp"
#include "platform/io/LogCapture.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace kolva::testing {
namespace {

class SplashScreenStateTest : public FlowFixture {
 protected:
  SplashScreenState& Splash() { return static_cast<SplashScreenState&>(*States().GetState(EState::SplashScreen)); }
  /// A splash panel whose one logo is `logoJson`, over a red image and a red text.
  void UsePanel(const std::string& logoJson) {
    AddTemplate("UILogos", R"({"name": "UILogos", "components": [{"type": "RectTransform", "stretch": true},
      {"type": "UILogos", "m_Logos": [)" +
                               logoJson + R"(]}],
      "children": [
        {"name": "Picture", "components": [{"type": "RectTransform"}, {"type": "Image", "color": "#ff0000"}]},
        {"name": "Words", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "T", "color": "#ff0000"}]}
      ]})");
  }
};

TEST_F(SplashScreenStateTest, AnImageOrTextLogoFadesInWhiteStaysAndFadesOutThenTheScreenFadesInToTheTitle) {
  struct Case {
    const char* logo;
    const char* element;
  };
  for (const Case& c :
       {Case{R"({"Logo": "TarselLogo", "Type": "Image", "Duration": 2, "Image": "Picture"})", "Picture"},
        Case{R"({"Logo": "TarselLogo", "Type": "Text", "Duration": 2, "Text": "Words"})", "Words"}}) {
    SCOPED_TRACE(c.element);
    ResetEngine();
    UsePanel(c.logo);
    StartGame(Only(EState::SplashScreen));
    UILogos* logos = Splash().GetUILogos();
    ASSERT_NE(logos, nullptr);
    EXPECT_EQ(&logos->GetGameObject(), logos->GetGameObject().GetParent()->GetChildren().back())
        << "the splash is drawn above everything of the main canvas";
    const GameObject* element = logos->GetGameObject().FindChild(c.element);
    auto color = [&] { return element->GetComponent<Graphic>()->GetColor(); };
    EXPECT_EQ(color(), (Color{1, 1, 1, 0})) << "the author's red becomes transparent white";

    RunSteps(31);
    EXPECT_NEAR(color().a, 1.0f, 0.01f);
    RunSteps(110);
    EXPECT_NEAR(color().a, 1.0f, 0.01f) << "held for Duration";
    int steps = 0;
    RunUntil([&] { return ++steps, !logos->GetSequence().IsActive(); });
    EXPECT_NEAR(141 + steps, 180, 2) << "0.5 + 2 + 0.5 seconds";
    EXPECT_NEAR(color().a, 0.0f, 0.01f);
    Image* black = Game::UI().GetFullScreenFadeOutImage();
    EXPECT_TRUE(black->GetGameObject().IsActiveSelf()) << "the full-screen black fades in now";
    EXPECT_EQ(CurrentState(), static_cast<int>(EState::SplashScreen));
    steps = 0;
    EXPECT_TRUE(RunUntil([&] { return ++steps, CurrentState() == static_cast<int>(EState::TitleScreen); }));
    EXPECT_NEAR(steps, Game::UI().GetFadeOutDuration() * 60.0f, 2.0f);
    EXPECT_FALSE(black->GetGameObject().IsActiveSelf());
    RunSteps(1);
    EXPECT_EQ(Game::UI().GetInstance(static_cast<int>(EUIPanel::SplashScreen)), nullptr) << "left: panel gone";
  }
}

TEST_F(SplashScreenStateTest, ALogoThatCannotBeShownIsOneErrorAndTheSplashGoesStraightToItsFadeIn) {
  struct Case {
    const char* logo;
    const char* error;
  };
  for (const Case& c : {Case{R"({"Logo": "NolvikLogo", "Type": "Image", "Image": "Picture"})", "no logo TarselLogo"},
                        Case{R"({"Logo": "TarselLogo", "Type": "Image"})", "has no image"},
                        Case{R"({"Logo": "TarselLogo", "Type": "Text", "Text": "Nowhere"})", "names no object"}}) {
    SCOPED_TRACE(c.logo);
    ResetEngine();
    UsePanel(c.logo);
    LogCapture log;
    StartGame(Only(EState::SplashScreen));
    int steps = 0;
    EXPECT_TRUE(RunUntil([&] { return ++steps, CurrentState() == static_cast<int>(EState::TitleScreen); }, 600));
    EXPECT_NEAR(steps, Game::UI().GetFadeOutDuration() * 60.0f, 2.0f) << "no wait for a logo";
    const std::vector<std::string> errors = log.At(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
  }
}

TEST_F(SplashScreenStateTest, TheShippedSplashShowsTheStudioLogoThenTheTitle) {
  StartGame(Only(EState::SplashScreen));
  const SplashLogo* logo = Splash().GetUILogos()->GetLogo(ELogo::TarselLogo);
  ASSERT_NE(logo, nullptr);
  EXPECT_TRUE(RunUntilState(EState::TitleScreen, 10.0f));
}

}  // namespace
}  // namespace kolva::testing
