#include "app/UiShowcase.hpp"

#include <memory>
#include <string>

#include "platform/engine/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ButtonHandlers.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/LayoutRebuilder.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/SafeArea.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/VerticalLayoutGroup.hpp"

namespace kolva {

namespace {

constexpr Color PANEL_COLOR{0.08f, 0.1f, 0.16f, 0.78f};
constexpr Color BAR_BACK{0.2f, 0.22f, 0.28f, 1.0f};
constexpr Color BAR_FILL{0.35f, 0.85f, 0.45f, 1.0f};
constexpr Color BUTTON_COLOR{0.95f, 0.62f, 0.18f, 1.0f};

RectTransform& AddRect(GameObject& object) {
  return object.AddComponent<RectTransform>();
}

/// A row of the panel's column: full width, `height` units tall.
GameObject& AddRow(Scene& scene, GameObject& column, const char* name, float height) {
  GameObject& row = scene.CreateObject(name, &column);
  AddRect(row).SetSizeDelta({0.0f, height});
  return row;
}

Text& AddLabel(GameObject& object, const char* text, float size) {
  auto& label = object.AddComponent<Text>();
  label.SetText(text);
  label.SetFontSize(size);
  label.SetAlignment(TextAlignX::Left, TextAlignY::Middle);
  label.SetRaycastTarget(false);
  return label;
}

}  // namespace

void AddUiShowcase(Engine& engine, const std::string& /*dataDir*/) {
  if (engine.FindSystem<UiSystem>() == nullptr) {
    // The program normally installs the UI with the other systems.
    UiSystem::Install(engine, "");
  }
  Scene& scene = engine.GetScene();

  GameObject& root = scene.CreateObject("ShowcaseCanvas");
  AddRect(root);
  root.AddComponent<Canvas>();  // authored for 1920 × 1080

  // The world, shown through a raw image at the back of the canvas with a
  // late-afternoon tint, as the day-night cycle will tint it.
  GameObject& gameImage = scene.CreateObject("GameImage", &root);
  AddRect(gameImage).StretchToParent();
  auto& world = gameImage.AddComponent<RawImage>();
  world.SetShowsGameImage(true);
  world.SetColor({1.0f, 0.93f, 0.85f, 1.0f});
  world.SetRaycastTarget(false);

  GameObject& safe = scene.CreateObject("SafeArea", &root);
  AddRect(safe);
  safe.AddComponent<SafeArea>();

  // The panel: a column of texts in several scripts, a filled bar and a button.
  GameObject& panel = scene.CreateObject("Panel", &safe);
  auto& panelRect = AddRect(panel);
  panelRect.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
  panelRect.SetPivot({1.0f, 1.0f});
  panelRect.SetAnchoredPosition({-40.0f, -40.0f});
  panelRect.SetSizeDelta({860.0f, 512.0f});  // the column's content height
  panel.AddComponent<Image>().SetColor(PANEL_COLOR);
  auto& column = panel.AddComponent<VerticalLayoutGroup>();
  column.SetSpacing(14.0f);
  column.SetPadding({32.0f, 32.0f, 28.0f, 28.0f});
  auto& handlers = panel.AddComponent<ButtonHandlers>();

  AddLabel(AddRow(scene, panel, "Title", 64.0f), "<b>Kolva</b> interface", 52.0f);
  AddLabel(AddRow(scene, panel, "Latin", 44.0f), "Zażółć gęślą jaźń · Größe · Ñandú · Ærø", 34.0f);
  AddLabel(AddRow(scene, panel, "Cyrillic", 44.0f), "Съешь же ещё этих мягких булок", 34.0f);
  AddLabel(AddRow(scene, panel, "Turkish", 44.0f), "<b>İstanbul</b>: ağaç gölgesinde çay içiş", 34.0f);

  GameObject& bar = AddRow(scene, panel, "Bar", 36.0f);
  bar.AddComponent<Image>().SetColor(BAR_BACK);
  GameObject& fill = scene.CreateObject("Fill", &bar);
  AddRect(fill).StretchToParent();
  auto& fillImage = fill.AddComponent<Image>();
  fillImage.SetColor(BAR_FILL);
  fillImage.SetFillAmount(0.65f);
  fillImage.SetRaycastTarget(false);

  GameObject& count = AddRow(scene, panel, "Clicks", 44.0f);
  Text& countLabel = AddLabel(count, "Clicks: 0", 34.0f);

  GameObject& button = AddRow(scene, panel, "Button", 96.0f);
  button.AddComponent<Image>().SetColor(BUTTON_COLOR);
  button.AddComponent<Button>().SetHandlerName("OnShowcaseClicked");
  GameObject& caption = scene.CreateObject("Caption", &button);
  AddRect(caption).StretchToParent();
  Text& captionLabel = AddLabel(caption, "<b>Press me</b>", 40.0f);
  captionLabel.SetAlignment(TextAlignX::Center, TextAlignY::Middle);

  // Each click counts and fills the bar a step further.
  auto clicks = std::make_shared<int>(0);
  handlers.Add("OnShowcaseClicked", [clicks, &countLabel, &fillImage]() {
    ++*clicks;
    countLabel.SetText("Clicks: " + std::to_string(*clicks));
    const float next = fillImage.GetFillAmount() + 0.1f;
    fillImage.SetFillAmount(next > 1.0f ? 0.1f : next);
  });

  // A build line in the corner, as the FPS overlay shows it.
  GameObject& line = scene.CreateObject("BuildLine", &safe);
  auto& lineRect = AddRect(line);
  lineRect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
  lineRect.SetPivot({0.0f, 0.0f});
  lineRect.SetAnchoredPosition({24.0f, 16.0f});
  lineRect.SetSizeDelta({1200.0f, 48.0f});
  Text& build = AddLabel(line, "<b>Build:</b> showcase | <b>Kolva</b> | <b>FPS:</b>60", 30.0f);
  build.SetColor({1.0f, 1.0f, 1.0f, 0.9f});

  LayoutRebuilder::ForceRebuildLayoutImmediate(root);
}

}  // namespace kolva
