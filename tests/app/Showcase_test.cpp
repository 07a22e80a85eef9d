/*
 * Builds the showcase scene from the data folder on a full headless setup and checks that it comes
 * up without logged errors, then clicks its button and follows the label and the bar. The fixture
 * installs drawing, the engine systems and the game content, in that order, before BuildShowcase
 * runs in the test body. Objects are looked up by their scene paths, so renaming one in the
 * templates breaks these tests.
 */
#include "app/Showcase.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "app/EngineSetup.hpp"
#include "app/GameContent.hpp"
#include "app/ShowcasePanel.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/LogCapture.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "support/EngineFixture.hpp"

namespace kolva::testing {
namespace {

/// The showcase built from the shipped templates, as the program builds it.
class ShowcaseTest : public EngineFixture {
 protected:
  // The checks in here are fatal: if a system or the content fails to load, gtest skips the test
  // body.
  void SetUp() override {
    // As the program does: drawing first, so the UI finds it.
    GetEngine().AddSystem(std::make_unique<RenderSystem>(), StepPhase::None).LoadData(KOLVA_TEST_DATA_DIR);
    AppOptions options;
    options.headless = true;
    ASSERT_TRUE(InstallEngineSystems(GetEngine(), options, KOLVA_TEST_DATA_DIR));
    auto& content = GetEngine().AddSystem(std::make_unique<GameContent>(), StepPhase::None);
    DataReport report;
    ASSERT_TRUE(content.Load(KOLVA_TEST_DATA_DIR, report));
  }
};

TEST_F(ShowcaseTest, BuildsFromTheTemplatesWithoutErrors) {
  LogCapture log;
  BuildShowcase(GetEngine(), KOLVA_TEST_DATA_DIR);
  RunSteps(2);
  // The streamed part is evaluated just when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(log.At(LogLevel::Error).empty()) << log.At(LogLevel::Error).front();
  GameObject* steed = GetScene().Find("Showcase/Steed");
  ASSERT_NE(steed, nullptr);
  auto* animator = steed->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->GetCurrentStateName(), "Run");
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.6f);  // the overlay half on
}

TEST_F(ShowcaseTest, TheButtonCountsClicksAndFillsTheBarStartingOverPastFull) {
  BuildShowcase(GetEngine(), KOLVA_TEST_DATA_DIR);
  RunSteps(1);
  GameObject* panel = GetScene().Find("ShowcaseCanvas/SafeArea/Panel");
  ASSERT_NE(panel, nullptr);
  auto* button = panel->GetComponentInChildren<Button>();
  auto* label = GetScene().Find("ShowcaseCanvas/SafeArea/Panel/Clicks")->GetComponent<Text>();
  auto* fill = GetScene().Find("ShowcaseCanvas/SafeArea/Panel/Bar/Fill")->GetComponent<Image>();
  ASSERT_NE(button, nullptr);
  EXPECT_FLOAT_EQ(fill->GetFillAmount(), 0.65f);

  EXPECT_TRUE(button->Click());
  EXPECT_EQ(label->GetText(), "Clicks: 1");
  // One click adds a tenth: 0.65 becomes 0.75. The tolerance allows for float rounding.
  EXPECT_NEAR(fill->GetFillAmount(), 0.75f, 1e-5f);
  // These would take the bar to 0.85, 0.95 and 1.05; the last is past full, so the bar starts over
  // with one step.
  for (int i = 0; i < 3; ++i) {
    button->Click();
  }
  EXPECT_EQ(label->GetText(), "Clicks: 4");
  EXPECT_NEAR(fill->GetFillAmount(), ShowcasePanel::FILL_STEP, 1e-5f);  // 1.05 is past full
}

}  // namespace
}  // namespace kolva::testing
