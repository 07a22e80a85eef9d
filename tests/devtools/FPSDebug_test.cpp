/*
 * Tests the overlay first through its static functions with plain values, then as a live component
 * whose labels, build text and frame times the test supplies. In the live tests MakeOverlay comes
 * first and one step brings up the first line. After that, new frame times are fed in as Present
 * records in the engine's step profile.
 */
#include "devtools/FPSDebug.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/StepProfile.hpp"
#include "platform/ui/Text.hpp"
#include "support/EngineFixture.hpp"

namespace kolva::testing {
namespace {

// Ends right after the tag because the rate is appended without a space, as in "FPS:</b>59".
constexpr const char* HEADER_1_0_3_X1 = "<b>Build:</b> 1.0.3 | <b>X1</b> | <b>FPS:</b>";

TEST(FPSDebugTest, TheRateIsOneOverTheFrameCutTowardsZero) {
  struct Case {
    float frameSeconds;
    int shown;
  };
  // 1 / (1/60 in single precision) is 59.999996, and 1 / 0.001f 999.99994:
  // cut, not rounded.
  const Case cases[] = {{0.02f, 50}, {1.0f / 60.0f, 59}, {0.5f, 2}, {2.0f, 0}, {0.125f, 8}, {0.001f, 999}};
  for (const Case& c : cases) {
    // The second argument is the rate shown last. No case expects 7, so a 7 here would mean the
    // fallback was taken by mistake.
    EXPECT_EQ(FPSDebug::FramesPerSecond(c.frameSeconds, 7), c.shown) << c.frameSeconds;
  }
  // No finite rate: the one shown last stays.
  for (const float frame : {0.0f, -0.0f, -0.01f, 1e-30f}) {
    // Zero is not the only length refused: -0.01 would give -100, and 1e-30 about 1e30, far beyond
    // what an int holds.
    EXPECT_EQ(FPSDebug::FramesPerSecond(frame, 7), 7) << frame;
  }
}

TEST(FPSDebugTest, TheHeaderNamesTheBuildWithoutLineBreaksAndTheModel) {
  EXPECT_EQ(FPSDebug::BuildHeader("1.0.3", "X1"), HEADER_1_0_3_X1);
  // Breaks go wherever they stand, inside the text as well as at its end.
  EXPECT_EQ(FPSDebug::BuildHeader("1.0\r\n.3\n", "X1"), HEADER_1_0_3_X1);
}

class FPSDebugFixture : public EngineFixture {
 protected:
  // Wires the model, both labels and the loader before any step runs, because the tests expect
  // complete text after the first step.
  FPSDebug& MakeOverlay(FPSDebug::TextLoader loader) {
    GetEngine().GetDevice().SetModel("X1");
    GameObject& object = GetScene().CreateObject("FPSDebug");
    line = &GetScene().CreateObject("Line", &object).AddComponent<Text>();
    phases = &GetScene().CreateObject("Phases", &object).AddComponent<Text>();
    FPSDebug& overlay = object.AddComponent<FPSDebug>();
    overlay.SetDebugString(Handle<Text>(line));
    overlay.SetPhaseString(Handle<Text>(phases));
    overlay.SetTextLoader(std::move(loader));
    return overlay;
  }
  Text* line = nullptr;
  Text* phases = nullptr;
};

TEST_F(FPSDebugFixture, ShowsTheBuildTheModelAndTheLastFramesRate) {
  MakeOverlay([](std::string_view name) -> std::optional<std::string> {
    return name == "buildversion" ? std::optional<std::string>("1.0.3\n") : std::nullopt;
  });
  RunSteps(1);
  // A headless step lasts the single-precision 1/60 s.
  EXPECT_EQ(line->GetText(), std::string(HEADER_1_0_3_X1) + "59");
  EXPECT_EQ(phases->GetText().rfind("ms input ", 0), 0u) << phases->GetText();
  EXPECT_NE(phases->GetText().find("  render "), std::string::npos) << phases->GetText();
}

TEST_F(FPSDebugFixture, WithoutABuildResourceTheBuildIsUndefined) {
  MakeOverlay({});
  RunSteps(1);
  EXPECT_EQ(line->GetText(), "<b>Build:</b> (undefined) | <b>X1</b> | <b>FPS:</b>59");
}

TEST_F(FPSDebugFixture, RefreshesOnceMoreThanAQuarterSecondHasGathered) {
  FPSDebug& overlay = MakeOverlay({});
  RunSteps(1);
  // Frames presented 20 ms apart from now on; the line follows only at the
  // next refresh, once the steps since the last one last more than 0.25 s.
  StepProfile& profile = GetEngine().GetProfile();
  const StepProfile::Clock::time_point t0{};
  profile.Record(ProfilePhase::Present, t0, t0);
  // Each record starts and ends at the same instant, so only the 20 ms between the two can give
  // the rate: 1 / 0.02 = 50.
  profile.Record(ProfilePhase::Present, t0 + std::chrono::milliseconds(20), t0 + std::chrono::milliseconds(20));
  RunSteps(12);  // 13/60 s in all
  EXPECT_EQ(overlay.GetShownRate(), 59);
  // 13 steps make about 0.217 s and 17 about 0.283 s, so the quarter second falls between the two
  // checks. That holds without the first step too, with 0.2 s and 0.267 s.
  RunSteps(4);  // 17/60 s
  EXPECT_EQ(overlay.GetShownRate(), 50);
  EXPECT_EQ(line->GetText(), "<b>Build:</b> (undefined) | <b>X1</b> | <b>FPS:</b>50");
}

TEST_F(FPSDebugFixture, AZeroLengthFrameKeepsTheLastShownRate) {
  FPSDebug& overlay = MakeOverlay({});
  RunSteps(1);
  ASSERT_EQ(overlay.GetShownRate(), 59);
  // Two frames presented at one tick of the clock.
  StepProfile& profile = GetEngine().GetProfile();
  const StepProfile::Clock::time_point t0{};
  profile.Record(ProfilePhase::Present, t0, t0);
  profile.Record(ProfilePhase::Present, t0, t0);
  // Called directly, so the zero-length frame is read at once without waiting for a quarter second
  // of steps.
  overlay.Refresh();
  EXPECT_EQ(overlay.GetShownRate(), 59);
  EXPECT_EQ(line->GetText(), "<b>Build:</b> (undefined) | <b>X1</b> | <b>FPS:</b>59");
}

}  // namespace
}  // namespace kolva::testing
