/*
 * Checks the splash: how a logo fades in, holds and fades out, how a video logo plays, and how the
 * title follows in each case. The tests either replace the panel's template through UsePanel,
 * before StartGame, or use the shipped one, then step the game and compare the counted steps with
 * the expected seconds at 60 steps a second. Logos that cannot be shown must cost one logged error
 * and no waiting. A studio clip that cannot be played is replaced by a still of the same length.
 */
#include "flow/SplashScreenState.hpp"

#include <string>
#include <vector>

#include "FlowFixture.hpp"
#include "flow/UILogos.hpp"
#include "platform/io/LogCapture.hpp"
#include "platform/render/RenderTexture.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/ui/Text.hpp"
#include "platform/video/VideoPlayer.hpp"

namespace kolva::testing {
namespace {

class SplashScreenStateTest : public FlowFixture {
 protected:
  SplashScreenState& Splash() { return static_cast<SplashScreenState&>(*States().GetState(EState::SplashScreen)); }
  /// A splash panel whose one logo is `logoJson`, over a red image and a red text.
  /// The panel also holds a player of `clip` ("Clip") and a raw image ("Screen").
  void UsePanel(const std::string& logoJson, const std::string& clip = "TarselLogo.mp4") {
    // Every object a logo can refer to is in the panel, so a case goes wrong only through its own
    // JSON or clip name. Picture and Words start red so that a change to white can be seen.
    AddTemplate("UILogos", R"({"name": "UILogos", "components": [{"type": "RectTransform", "stretch": true},
      {"type": "UILogos", "m_Logos": [)" +
                               logoJson + R"(]}],
      "children": [
        {"name": "Picture", "components": [{"type": "RectTransform"}, {"type": "Image", "color": "#ff0000"}]},
        {"name": "Words", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "T", "color": "#ff0000"}]},
        {"name": "Clip", "components": [{"type": "RectTransform"}, {"type": "VideoPlayer", "clip": ")" +
                               clip + R"("}]},
        {"name": "Screen", "components": [{"type": "RectTransform"}, {"type": "RawImage"}]}
      ]})");
  }
};

TEST_F(SplashScreenStateTest, AnImageOrTextLogoFadesInWhiteStaysAndFadesOutThenTheTitleShowsThroughTheBlack) {
  struct Case {
    const char* logo;
    const char* element;
  };
  // Image and text logos share one timeline, so both rows run the same checks; only the element
  // that is faded differs.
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
    // The colour is read through Graphic, which serves the Image and the Text alike.
    auto color = [&] { return element->GetComponent<Graphic>()->GetColor(); };
    EXPECT_EQ(color(), (Color{1, 1, 1, 0})) << "the author's red becomes transparent white";

    // The fade-in takes 0.5 s, or 30 steps; step 31 is just past it.
    RunSteps(31);
    EXPECT_NEAR(color().a, 1.0f, 0.01f);
    // Step 141 in all, still before the hold ends at 2.5 s, which is step 150.
    RunSteps(110);
    EXPECT_NEAR(color().a, 1.0f, 0.01f) << "held for Duration";
    // Step 172 in all, 8 short of the end at step 180, so the logo is nearly gone but the splash
    // still runs.
    RunSteps(31);
    EXPECT_LT(color().a, 0.1f) << "faded out";
    // The comma expression counts a check and then yields only the comparison, so `steps` tells
    // how long the wait was. About 8 are expected here, as 172 have gone by.
    int steps = 0;
    // The title is entered the step the logo ends, under the black, which
    // fades away over it (the splash's panel goes with the splash).
    RunUntil([&] { return ++steps, CurrentState() == static_cast<int>(EState::TitleScreen); });
    EXPECT_NEAR(172 + steps, 180, 2) << "0.5 + 2 + 0.5 seconds";
    EXPECT_EQ(CurrentState(), static_cast<int>(EState::TitleScreen));
    Image* black = Game::UI().GetFullScreenFadeOutImage();
    EXPECT_TRUE(black->GetGameObject().IsActiveSelf());
    EXPECT_NEAR(black->GetColor().a, 1.0f, 0.05f) << "no frame between the logo and the title is empty";
    // Counted anew from the title's entry, to measure the black's own fade.
    steps = 0;
    EXPECT_TRUE(RunUntil([&] { return ++steps, !black->GetGameObject().IsActiveSelf(); }));
    EXPECT_NEAR(steps, Game::UI().GetFadeOutDuration() * 60.0f, 2.0f);
    RunSteps(1);
    EXPECT_EQ(Game::UI().GetInstance(static_cast<int>(EUIPanel::SplashScreen)), nullptr) << "left: panel gone";
  }
}

TEST_F(SplashScreenStateTest, ALogoThatCannotBeShownIsOneErrorAndTheSplashGoesStraightToItsFadeIn) {
  struct Case {
    const char* logo;
    const char* error;
    // The default suits the rows whose fault is in the logo's JSON; only the last two name another
    // clip.
    const char* clip = "TarselLogo.mp4";
  };
  constexpr const char* VIDEO =
      R"({"Logo": "TarselLogo", "Type": "Video", "Video": "Clip", "VideoRawImage": "Screen"})";
  // Each row breaks one thing: the logo's id, a missing image, a name that matches no object, a
  // missing video, an object without a player, a clip file that is not there, and one that is no
  // clip.
  for (const Case& c :
       {Case{R"({"Logo": "NolvikLogo", "Type": "Image", "Image": "Picture"})", "no logo TarselLogo"},
        Case{R"({"Logo": "TarselLogo", "Type": "Image"})", "has no image"},
        Case{R"({"Logo": "TarselLogo", "Type": "Text", "Text": "Nowhere"})", "names no object"},
        Case{R"({"Logo": "TarselLogo", "Type": "Video", "VideoRawImage": "Screen"})", "without a video"},
        Case{R"({"Logo": "TarselLogo", "Type": "Video", "Video": "Words", "VideoRawImage": "Screen"})",
             "has no VideoPlayer"},
        Case{VIDEO, "Missing.mp4", "Missing.mp4"}, Case{VIDEO, "Broken.mp4", "Broken.mp4"}}) {
    SCOPED_TRACE(c.logo);
    ResetEngine();
    UsePanel(c.logo, c.clip);
    // In this folder Broken.mp4 is the only clip written, so Missing.mp4 is truly missing. The
    // panel's default TarselLogo.mp4 is not put there either, yet the rows that do not use it
    // still expect a single error.
    clipDir = state.Path();
    std::ofstream(state.Path() + "/Broken.mp4") << "not a clip";
    LogCapture log;
    StartGame(Only(EState::SplashScreen));
    int steps = 0;
    EXPECT_TRUE(RunUntil([&] { return ++steps, CurrentState() == static_cast<int>(EState::TitleScreen); }, 600));
    // Just the fade's length is allowed, so even a short hold for the failed logo would break
    // this.
    EXPECT_NEAR(steps, Game::UI().GetFadeOutDuration() * 60.0f, 2.0f) << "no wait for a logo";
    const std::vector<std::string> errors = log.At(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
  }
}

TEST_F(SplashScreenStateTest, WithoutItsClipTheStudioLogoIsItsStillForTheClipsLength) {
  // The web build has no video playback; a missing clip stands for it.
  clipDir = state.Path();
  LogCapture log;
  StartGame(Only(EState::SplashScreen));
  // GetShownLogo gives what is really on screen. The shipped logo is defined as a Video, as the
  // next test asserts, so the type Image here shows that the still has taken its place.
  const SplashLogo* shown = Splash().GetUILogos()->GetShownLogo();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Type, ELogoType::Image);
  EXPECT_EQ(shown->Logo, ELogo::TarselLogo);
  EXPECT_FALSE(shown->Sting.empty()) << "with the studio's sting";
  int steps = 0;
  ASSERT_TRUE(RunUntil([&] { return ++steps, CurrentState() == static_cast<int>(EState::TitleScreen); }, 600));
  // Both ways the title comes at the same step: the still lasts the clip's 3.1 s.
  EXPECT_NEAR(steps, 3.1f * 60.0f, 2.0f);
  const std::vector<std::string> errors = log.At(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u) << "one line for the clip that cannot play";
  EXPECT_NE(errors[0].find("TarselLogo.mp4"), std::string::npos) << errors[0];
}

TEST_F(SplashScreenStateTest, TheShippedStudioLogoIsItsClipShownOnlyWhileItPlaysThenTheTitle) {
  LogCapture log;
  StartGame(Only(EState::SplashScreen));
  const SplashLogo* logo = Splash().GetUILogos()->GetLogo(ELogo::TarselLogo);
  ASSERT_NE(logo, nullptr);
  ASSERT_EQ(logo->Type, ELogoType::Video);
  ASSERT_NE(logo->VideoRawImage.Get(), nullptr);
  // A handle: the splash's panel goes with its state, the screen with it.
  const Handle<GameObject> screen(&logo->VideoRawImage.Get()->GetGameObject());
  // A plain pointer into the panel, so it is used only while the clip plays, before the splash can
  // be left.
  VideoPlayer* player = logo->Video.Get()->GetComponent<VideoPlayer>();
  const double length = player->GetLength();
  ASSERT_GT(length, 1.0) << "the clip the build made plays";
  const double hold = logo->Hold;  // (the panel goes with the splash)
  EXPECT_NE(Splash().GetUILogos()->GetLogo(ELogo::NolvikLogo), nullptr) << "an image logo is defined as well";

  RunSteps(1);
  ASSERT_NE(screen.Get(), nullptr);
  EXPECT_TRUE(screen->IsActiveSelf()) << "shown as the sequence starts";
  EXPECT_TRUE(player->IsPlaying());
  // Holding a share keeps the texture object alive after the panel is gone, so that IsCreated can
  // still be asked at the end.
  const std::shared_ptr<RenderTexture> target = player->GetTargetTexture();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->GetWidth(), 1920);
  EXPECT_EQ(target->GetHeight(), 1440);
  // Starts at 1 for the step already run above.
  int steps = 1;
  RunUntil([&] { return ++steps, !player->IsPlaying(); });
  EXPECT_NEAR(steps, length * 60.0, 2.0) << "played for the clip's length";
  ASSERT_NE(screen.Get(), nullptr);
  EXPECT_TRUE(screen->IsActiveSelf()) << "its last frame stays...";
  // The handle is tested first because the panel may be gone by the time of the check, and then
  // there is no object to ask.
  RunUntil([&] { return ++steps, screen.Get() == nullptr || !screen->IsActiveSelf(); });
  EXPECT_NEAR(steps, (length + hold + UILogos::FADE_SECONDS) * 60.0, 2.0) << "... then fades away";
  EXPECT_FALSE(target->IsCreated()) << "its pixels are released";
  EXPECT_TRUE(RunUntilState(EState::TitleScreen, 0.1f)) << "then the title, at once";
  // Together with the check above this pins clip, hold and fade to 3.1 s, about 186 steps, the
  // same time the still takes in the test before.
  EXPECT_NEAR(steps, 3.1 * 60.0, 2.0) << "as long as the clip and the fade lasted when the fade came first";
  EXPECT_TRUE(log.At(LogLevel::Error).empty());
}

}  // namespace
}  // namespace kolva::testing
