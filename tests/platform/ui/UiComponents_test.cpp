/*
 * Builds UI objects from JSON templates and checks that component fields arrive, that layout and
 * clicks work on the result, and that bad fields are reported. Each template text goes through the
 * library, which reads components by way of the registry and collects messages in the report. The
 * first test then follows a panel from instantiation through layout and pointer input to a drawn
 * pixel; the second feeds single faulty components to the check.
 */
#include "platform/ui/UiComponents.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "UiFixture.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ButtonHandlers.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/LayoutRebuilder.hpp"
#include "platform/ui/SafeArea.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/VerticalLayoutGroup.hpp"
#include "support/TemplateCheck.hpp"

namespace kolva::testing {
namespace {

using ::testing::HasSubstr;

/// A panel that fills its handlers in Awake, as game panels do.
class PausePanel final : public Component {
  KOLVA_COMPONENT(PausePanel, Component)
  void Awake() override {
    // Needs a ButtonHandlers on the same object, as the result is used without a null check; the
    // template below lists both on the panel. The handler keeps a pointer to this panel.
    auto* handlers = GetGameObject().GetComponent<ButtonHandlers>();
    handlers->Add("OnPauseClicked", [this] { ++pauses; });
  }
  int pauses = 0;
};

class UiComponentsTest : public UiFixture {
 protected:
  UiComponentsTest() {
    RegisterUiComponents(registry);
    registry.Register<PausePanel>("PausePanel");
  }
  // Declared before the library, which is constructed from it: members are built in this order and
  // destroyed in reverse. The types are registered in the constructor body, before any test adds a
  // template.
  ComponentRegistry registry;
  TemplateLibrary library{registry};
  DataReport report;
};

TEST_F(UiComponentsTest, PanelAuthoredAsDataIsLaidOutAndItsButtonCallsThePanel) {
  // The button names its handler as text, and the handler is added on the panel, the button's
  // parent. The target graphic's path starts below the root, so "Canvas" is not part of it.
  ASSERT_TRUE(library.AddFromText("Hud", R"({
    "name": "Canvas",
    "components": [
      {"type": "RectTransform"},
      {"type": "Canvas", "scaleMode": "ConstantPixelSize", "sortOrder": 2}
    ],
    "children": [{
      "name": "SafeArea",
      "components": [{"type": "RectTransform"}, {"type": "SafeArea"}],
      "children": [{
        "name": "Panel",
        "components": [
          {"type": "RectTransform", "stretch": true},
          {"type": "ButtonHandlers"},
          {"type": "PausePanel"},
          {"type": "VerticalLayoutGroup", "spacing": 4, "padding": [10, 10, 20, 0]}
        ],
        "children": [
          {"name": "Score", "components": [
            {"type": "RectTransform", "sizeDelta": [0, 60]},
            {"type": "Text", "text": "<b>Score</b> 0", "fontSize": 40, "alignX": "Center", "alignY": "Middle",
             "color": "#ffcc00", "raycastTarget": false}]},
          {"name": "Bar", "components": [
            {"type": "RectTransform", "sizeDelta": [0, 20]},
            {"type": "Image", "color": [0, 1, 0, 1], "fillAmount": 0.25}]},
          {"name": "Pause", "components": [
            {"type": "RectTransform", "sizeDelta": [0, 80]},
            {"type": "Image", "color": [1, 1, 1, 0.5]},
            {"type": "Button", "handler": "OnPauseClicked", "pressedColor": [0.5, 0.5, 0.5, 1],
             "targetGraphic": {"object": "SafeArea/Panel/Pause"}}]}
        ]
      }]
    }]})",
                                  "Hud.json", report));
  ASSERT_TRUE(library.CheckAll(report)) << report.ToString();
  GameObject* root = library.Instantiate("Hud", GetScene());
  ASSERT_NE(root, nullptr);
  GameObject* panel = root->FindChild("SafeArea/Panel");
  ASSERT_NE(panel, nullptr);
  // Lays everything out now, as the rectangles are read before any step or draw has run.
  LayoutRebuilder::ForceRebuildLayoutImmediate(*root);

  const Text& score = *panel->FindChild("Score")->GetComponent<Text>();
  EXPECT_EQ(score.GetText(), "<b>Score</b> 0");
  EXPECT_FLOAT_EQ(score.GetFontSize(), 40.0f);
  EXPECT_EQ(score.GetAlignX(), TextAlignX::Center);
  EXPECT_FALSE(score.IsRaycastTarget());
  // In "#ffcc00" the green byte cc is 204, and 204 / 255 = 0.8.
  EXPECT_EQ(score.GetColor(), Color(1.0f, 0.8f, 0.0f, 1.0f));
  EXPECT_FLOAT_EQ(panel->FindChild("Bar")->GetComponent<Image>()->GetFillAmount(), 0.25f);
  const UiRect pause = panel->FindChild("Pause")->GetComponent<RectTransform>()->GetRect();
  // From the top down: padding 20, score 60, spacing 4, bar 20, spacing 4. That puts the button's
  // upper edge at 612 and, with a height of 80, its lower edge at 532. The left and right padding
  // of 10 leave 1280 - 20 = 1260 for the width.
  EXPECT_FLOAT_EQ(pause.YMax(), 720.0f - 20.0f - 60.0f - 4.0f - 20.0f - 4.0f);
  EXPECT_FLOAT_EQ(pause.x, 10.0f);
  EXPECT_FLOAT_EQ(pause.width, 1260.0f);

  RunSteps(1);
  // Pointer positions count down from the top, so the button's middle at 532 + 40 = 572 becomes
  // 148.
  const Vec2 at{640.0f, 720.0f - (pause.y + 40.0f)};
  GetEngine().GetInput().QueuePointerDown(at);
  // Queued input is handled by the next step. Press and release get a step each, so the pressed
  // tint can be seen in between; the click is counted after the release.
  RunSteps(1);
  EXPECT_EQ(panel->FindChild("Pause")->GetComponent<Image>()->GetStateTint(), Color(0.5f, 0.5f, 0.5f, 1.0f));
  GetEngine().GetInput().QueuePointerUp(at);
  RunSteps(1);
  EXPECT_EQ(panel->GetComponent<PausePanel>()->pauses, 1);
  // The bar covers rows 84 to 103 from column 10, and a quarter of 1260 fills it up to column 325,
  // so (20, 94) is green.
  EXPECT_NE(DrawUi().At(20, 20 + 60 + 4 + 10).g, 0);  // the bar's filled part
}

TEST_F(UiComponentsTest, BadFieldsAreReportedWithFileAndPath) {
  // The number in a path is the component's index in the template. A fill of 1.5 is an error in
  // data, although the setter clamps such values, and "Middle" is valid for alignY but not for
  // alignX. The misspelt "colour" must be named rather than ignored.
  const struct {
    const char* component;
    const char* message;
  } cases[] = {
      {R"({"type": "RectTransform", "pivot": 0.5})", "Bad.json: /components/0/pivot: expected"},
      {R"({"type": "Canvas", "scaleMode": "Stretch"})", "Bad.json: /components/0/scaleMode: expected"},
      {R"({"type": "Canvas", "referenceResolution": [0, 1080]})", "expected a width and a height above 0"},
      {R"({"type": "Image", "fillAmount": 1.5})", "Bad.json: /components/0/fillAmount: expected a number from 0 to 1"},
      {R"({"type": "Text", "fontSize": -3})", "Bad.json: /components/0/fontSize: expected a number above 0"},
      {R"({"type": "Text", "alignX": "Middle"})", "Bad.json: /components/0/alignX: expected"},
      {R"({"type": "Button", "handler": 3})", "Bad.json: /components/0/handler: expected a string"},
      {R"({"type": "VerticalLayoutGroup", "padding": [1, 2]})", "expected four numbers [left, right, top, bottom]"},
      {R"({"type": "Image", "colour": [1, 0, 0]})", "colour"},
  };
  for (const auto& c : cases) {
    // Starts as true so that the check itself has to clear it.
    bool ok = true;
    const std::string messages = CheckOneComponent(RegisterUiComponents, c.component, ok);
    EXPECT_FALSE(ok) << c.component;
    EXPECT_THAT(messages, HasSubstr(c.message)) << c.component;
  }
}

}  // namespace
}  // namespace kolva::testing
