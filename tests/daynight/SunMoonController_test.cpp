/*
 * Runs a day-night object through its cycle in game time and compares the places of the sun and
 * moon and the tint of the game image with worked-out values. A cycle has four equal quarters: the
 * sun climbs, the sun sets, the moon climbs while the tint goes to night, and the moon sets while
 * the tint returns to day. StartSequence puts everything at the start and sets the length. Other
 * tests follow a world's night look through the same cycle, and restart, stop, hide or pause it
 * halfway.
 */
#include "daynight/SunMoonController.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "daynight/DayNightComponents.hpp"
#include "daynight/NightLook.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/render/RenderComponents.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/ui/RectTransform.hpp"
#include "support/EngineFixture.hpp"

namespace kolva {
namespace {

// The path and the tints appear again as plain numbers in the fixture's template text; change both
// together.
constexpr Vec2 START{-8.0f, 2.0f};
constexpr Vec2 MID{0.0f, 4.0f};
constexpr Vec2 END{8.0f, 2.0f};
constexpr Color DAY{1.0f, 0.9f, 1.0f, 1.0f};
// Its alpha differs from the day tint's, so a test can see that alpha is eased along with the
// colours.
constexpr Color NIGHT{0.4f, 0.5f, 0.8f, 0.9f};

/// A day-night object built from a small template (a sun, a moon, the path
/// and the tints above), tinting a game image of its own.
class SunMoonControllerTest : public testing::EngineFixture {
 protected:
  SunMoonControllerTest() {
    GetEngine().AddSystem(std::make_unique<TweenManager>(), StepPhase::Animation);
    // The template names these component types, so they have to be registered before the library
    // checks and instantiates it.
    RegisterDayNightComponents(registry);
    DataReport report;
    library.AddFromText("DayNight", R"({
      "active": false,
      "components": [{"type": "SunMoonController", "m_SunObject": {"object": "Sun"}, "m_MoonObject": {"object": "Moon"},
                      "m_StartPosition": [-8, 2], "m_MidPoint": [0, 4], "m_EndPoint": [8, 2],
                      "m_DayOverlay": [1, 0.9, 1, 1], "m_NightOverlay": [0.4, 0.5, 0.8, 0.9]}],
      "children": [{"name": "Sun", "position": [3, 3]}, {"name": "Moon"}]})",
                        "DayNight.json", report);
    EXPECT_TRUE(library.CheckAll(report)) << report.ToString();
    GameObject& picture = GetScene().CreateObject("GameImage");
    picture.AddComponent<RectTransform>();
    image = &picture.AddComponent<RawImage>();
    // A grey that is neither tint, so finding the day tint later proves that the controller has
    // set it.
    image->SetColor({0.2f, 0.2f, 0.2f, 1.0f});
    root = library.Instantiate("DayNight", GetScene());
    controller = root->GetComponent<SunMoonController>();
    // The image is not part of the template, so it is handed over once the object exists.
    controller->SetGameImage(image);
    sun = root->FindChild("Sun");
    moon = root->FindChild("Moon");
  }

  /// Runs the steps of `seconds` of game time.
  void Run(float seconds) { RunSteps(static_cast<int>(std::lround(seconds * 60.0f))); }
  Vec2 Sun() const { return sun->GetTransform().GetPosition(); }
  Vec2 Moon() const { return moon->GetTransform().GetPosition(); }
  /// How far the picture has gone from the day tint to the night tint (red).
  float NightFraction() const { return (DAY.r - image->GetColor().r) / (DAY.r - NIGHT.r); }

  // Positions come out of many small float steps, so they are compared within a thousandth of a
  // unit.
  static void ExpectAt(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  }

  // Declared before the library, which is constructed with a reference to it; members are
  // initialised in this order.
  ComponentRegistry registry;
  TemplateLibrary library{registry};
  GameObject* root = nullptr;
  GameObject* sun = nullptr;
  GameObject* moon = nullptr;
  RawImage* image = nullptr;
  SunMoonController* controller = nullptr;
};

TEST_F(SunMoonControllerTest, OneCycleOfASixtySecondLevelKeepsItsQuarters) {
  controller->StartSequence(60.0f);
  EXPECT_TRUE(root->IsActiveSelf());
  ExpectAt(Sun(), START, "the sun rises from the start");
  EXPECT_EQ(image->GetColor(), DAY);
  struct Case {
    // Seconds since the start of the sequence, not since the case before.
    float at;
    Vec2 sun;
    Vec2 moon;
    // The share of the way from the day tint to the night tint, 0 to 1.
    float night;
    const char* what;
  };
  // Each quarter of 60 s lasts 15 s. The moon waits at the start through the first half, and the
  // sun stays at the end point while the moon is up.
  const Case cases[] = {
      {15.0f, MID, START, 0.0f, "15 s: the sun at the top, still day"},
      {30.0f, END, START, 0.0f, "30 s: the sun has set"},
      {45.0f, END, MID, 1.0f, "45 s: the moon at the top, the night tint"},
      {60.0f, START, START, 0.0f, "60 s: day again, both bodies back at the start"},
      {75.0f, MID, START, 0.0f, "the cycle repeats: 15 s later the sun is at the top again"},
  };
  float now = 0.0f;
  for (const Case& c : cases) {
    // Runs only the time since the last case: from 15 s to 30 s that is 15 s more, 900 steps.
    Run(c.at - now);
    now = c.at;
    ExpectAt(Sun(), c.sun, c.what);
    ExpectAt(Moon(), c.moon, c.what);
    // Red goes from 1.0 by day to 0.4 at night, so a red of 0.4 is the fraction 1 and a red of 1.0
    // is 0.
    EXPECT_NEAR(NightFraction(), c.night, 2e-3f) << c.what;
    EXPECT_NEAR(controller->GetNight(), c.night, 2e-3f) << c.what << " (the night amount follows the tint)";
  }
  // The cycle goes round until it is stopped or hidden, so it is still running after 75 s.
  EXPECT_TRUE(controller->IsRunning());
}

TEST_F(SunMoonControllerTest, HalfwayThroughTheMoonriseThePictureIsAlmostAtNight) {
  controller->StartSequence(60.0f);
  // 30 s of day and half of the 15 s moonrise.
  Run(37.5f);
  // The exponential ease-out: 1 - 2^-5 of the way at half the phase.
  EXPECT_NEAR(NightFraction(), 0.96875f, 2e-3f);
  EXPECT_NEAR(controller->GetNight(), 0.96875f, 2e-3f);
  // Alpha goes from 1.0 to 0.9, so here it is 1.0 - 0.1 * 0.96875, about 0.903.
  EXPECT_NEAR(image->GetColor().a, DAY.a + (NIGHT.a - DAY.a) * 0.96875f, 2e-3f) << "alpha is eased too";
  Run(15.0f);  // halfway through the moonset: the ease-in has barely started
  // At 52.5 s the ease-in has gone 2^-5 = 0.03125 of the way back to day, the mirror image of the
  // moonrise.
  EXPECT_NEAR(NightFraction(), 1.0f - 0.03125f, 2e-3f);
}

// A world's night look follows the cycle: by day its night sky is hidden and
// its clouds white; at full night the night sky covers the day sky (which
// is then not drawn) and the clouds are at their night colour; a world
// that hides the sun hides it while it is shown, and gives it back when it
// goes.
TEST_F(SunMoonControllerTest, AWorldsNightLookFollowsTheCycle) {
  // The fixture registers only the day-night types; this template also needs SpriteRenderer.
  RegisterRenderComponents(registry);
  DataReport report;
  library.AddFromText("Place", R"({
      "components": [{"type": "NightLook", "m_DaySky": {"object": "Sky"}, "m_NightSky": {"object": "NightSky"},
                      "m_Clouds": [{"object": "Cloud"}], "m_CloudsAtNight": [0.5, 0.5, 0.6, 1], "m_SunShown": false}],
      "children": [{"name": "Sky", "components": [{"type": "SpriteRenderer"}]},
                   {"name": "NightSky", "active": false, "components": [{"type": "SpriteRenderer", "color": [1, 1, 1, 0]}]},
                   {"name": "Cloud", "components": [{"type": "SpriteRenderer"}]}]})",
                      "Place.json", report);
  ASSERT_TRUE(library.CheckAll(report)) << report.ToString();
  GameObject* place = library.Instantiate("Place", GetScene());
  auto* look = place->GetComponent<NightLook>();
  // The look reads the night amount from this controller and hides this controller's sun, so it is
  // linked before the cycle starts.
  look->SetCycle(controller);
  auto renderer = [&](const char* name) { return place->FindChild(name)->GetComponent<SpriteRenderer>(); };
  controller->StartSequence(60.0f);
  Run(10.0f);
  EXPECT_FALSE(place->FindChild("NightSky")->IsActiveSelf()) << "by day";
  EXPECT_TRUE(place->FindChild("Sky")->IsActiveSelf());
  EXPECT_EQ(renderer("Cloud")->GetColor(), Color::White());
  EXPECT_FALSE(sun->IsActiveSelf()) << "this sky hides the sun";
  Run(35.0f);  // 45 s: full night
  EXPECT_TRUE(place->FindChild("NightSky")->IsActiveSelf());
  EXPECT_NEAR(renderer("NightSky")->GetColor().a, 1.0f, 1e-3f);
  EXPECT_FALSE(place->FindChild("Sky")->IsActiveSelf()) << "covered whole, not drawn";
  EXPECT_NEAR(renderer("Cloud")->GetColor().b, 0.6f, 1e-3f);
  Run(7.5f);  // halfway through the moonset, still mostly night
  EXPECT_NEAR(renderer("NightSky")->GetColor().a, 1.0f - 0.03125f, 2e-3f);
  // The night sky is no longer fully opaque, so the day sky behind it has to be drawn again.
  EXPECT_TRUE(place->FindChild("Sky")->IsActiveSelf());
  // Deactivating the world stands for leaving it; the sun belongs to the day-night object and must
  // not stay hidden with it.
  place->SetActive(false);
  EXPECT_TRUE(sun->IsActiveSelf()) << "the sun comes back for the next world";
}

TEST_F(SunMoonControllerTest, StartingAgainRestartsTheCycleWithItsNewLength) {
  controller->StartSequence(60.0f);
  // 40 s is in the middle of the moonrise: the sun is at the end, the moon is moving and the tint
  // is changing, so each of the checks below needs a real reset.
  Run(40.0f);
  controller->StartSequence(20.0f);
  ExpectAt(Sun(), START, "reset");
  ExpectAt(Moon(), START, "reset");
  EXPECT_EQ(image->GetColor(), DAY);
  Run(5.0f);
  // The quarter is now 20 / 4 = 5 s. With the old length the sun would be only a third of the way
  // through its climb.
  ExpectAt(Sun(), MID, "a quarter of 20 s");
}

TEST_F(SunMoonControllerTest, HidingOrResettingPutsEverythingBackAndStoppingFreezesIt) {
  controller->StartSequence(60.0f);
  Run(40.0f);
  controller->StopSequence();
  const Vec2 moonAt = Moon();
  const Color tint = image->GetColor();
  // Five more seconds would bring the moon from 40 s to its top at 45 s. It is compared for exact
  // equality because nothing may move it at all.
  Run(5.0f);
  EXPECT_EQ(Moon(), moonAt);
  EXPECT_EQ(image->GetColor(), tint);
  EXPECT_FALSE(controller->IsRunning());

  // A stopped cycle can be started again, and it begins from the start instead of going on from 40
  // s.
  controller->StartSequence(60.0f);
  Run(40.0f);
  controller->Hide();
  EXPECT_FALSE(root->IsActiveSelf());
  ExpectAt(Sun(), START, "hidden");
  ExpectAt(Moon(), START, "hidden");
  EXPECT_EQ(image->GetColor(), DAY) << "a level without a sun cycle shows the day tint";
  // Steps after hiding must not carry on the moonrise that was cut short.
  Run(10.0f);
  ExpectAt(Moon(), START, "nothing runs while hidden");
}

TEST_F(SunMoonControllerTest, ThePauseHoldsTheCycle) {
  controller->StartSequence(60.0f);
  Run(10.0f);
  const Vec2 at = Sun();
  GetClock().SetTimeScale(0.0f);
  // These are 1200 steps of real stepping, but at time scale zero they add no game time: 10 s
  // before the pause and 5 s after it make the 15 s at which the sun is at the top.
  Run(20.0f);
  EXPECT_EQ(Sun(), at);
  GetClock().SetTimeScale(1.0f);
  Run(5.0f);
  ExpectAt(Sun(), MID, "15 s of game time");
}

TEST_F(SunMoonControllerTest, ItsFirstStepResetsIt) {
  // Activated without StartSequence, so the reset has to come from the object's own first step. It
  // moves the sun from its authored (3, 3) and replaces the grey of the image.
  root->SetActive(true);
  RunSteps(1);
  ExpectAt(Sun(), START, "the authored place is replaced by the start");
  EXPECT_EQ(image->GetColor(), DAY);
}

}  // namespace
}  // namespace kolva
