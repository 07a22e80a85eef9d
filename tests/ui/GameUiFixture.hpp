#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Game.hpp"
#include "game/GameRootBuilder.hpp"
#include "game/GameRootData.hpp"
#include "hud/HudComponents.hpp"
#include "platform/backend/headless/OffscreenRenderer.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/io/LogCapture.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiComponents.hpp"
#include "platform/ui/UiSystem.hpp"
#include "services/ServicesComponents.hpp"
#include "support/EngineFixture.hpp"
#include "testkit/TempDir.hpp"
#include "ui/UI.hpp"
#include "ui/UIComponents.hpp"

namespace kolva::testing {

/// The game root built from the shipped data and the shipped UI templates,
/// as the program builds it, on a screen of a chosen size, with a render
/// system so labels can be drawn offscreen. The top-level states are the
/// test's own (none by default).
class GameUiFixture : public EngineFixture {
 protected:
  /// The templates the game UI's tests instantiate.
  static constexpr const char* TEMPLATES[] = {
      "UI", "UIOptionsCard", "UIOptionsHeader", "UIOptionsSlot", "UIOptionsSpacer", "UIGameplayPanel"};

  GameUiFixture() {
    RegisterUiComponents(registry);
    RegisterServicesComponents(registry);
    RegisterGameUiComponents(registry);
    RegisterHudComponents(registry);
    DataReport report;
    for (const char* name : TEMPLATES) {
      std::ifstream in(std::string(KOLVA_TEST_DATA_DIR "/templates/") + name + ".json");
      std::stringstream text;
      text << in.rdbuf();
      library.AddFromText(name, text.str(), std::string(name) + ".json", report);
    }
    EXPECT_TRUE(library.CheckAll(report)) << report.ToString();
  }

  /// Builds the root on a `width` × `height` screen with the device
  /// language `locale`; `makeState` makes the top-level states.
  void StartGame(
      int width = 1920, int height = 1080, const std::string& locale = "en_US.UTF-8",
      Game::StateFactory makeState = [](EState) { return std::unique_ptr<AState>(); }) {
    m_Width = width;
    m_Height = height;
    render = &GetEngine().AddSystem(std::make_unique<RenderSystem>(), StepPhase::None);
    render->LoadData(KOLVA_TEST_DATA_DIR);
    UiSystem::Install(GetEngine(), "").SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
    GetEngine().AddSystem(std::make_unique<TweenManager>(), StepPhase::Animation);
    GetEngine().GetDevice().SetAspectRatio(static_cast<float>(width) / static_cast<float>(height));
    GetEngine().GetDevice().SetLocale(locale);
    GameRootData data;
    DataReport report;
    EXPECT_TRUE(GameRootData::Load(KOLVA_TEST_DATA_DIR, data, report)) << report.ToString();
    GameRootBuilder::Build(GetScene(), std::move(data), {KOLVA_TEST_DATA_DIR, prefs.Path(), state.Path(), ""},
                           std::move(makeState), &library);
  }

  /// Draws a frame offscreen (labels are rasterised).
  void Draw() {
    if (!m_Output) {
      m_Output = OffscreenRenderer::Create(m_Width, m_Height);
    }
    render->RenderFrame(m_Output->GetRenderer());
  }

  /// Every active label under `root` whose text is wider than its own
  /// rectangle, as "text (raster px > rect px)"; draw a frame first.
  static std::vector<std::string> LabelsThatOverflow(const GameObject& root) {
    std::vector<std::string> out;
    std::vector<const GameObject*> stack{&root};
    while (!stack.empty()) {
      const GameObject* object = stack.back();
      stack.pop_back();
      if (!object->IsActiveInHierarchy()) {
        continue;
      }
      const Text* text = object->GetComponent<Text>();
      const RectTransform* rect = object->GetComponent<RectTransform>();
      const Canvas* canvas = rect != nullptr ? rect->FindCanvas() : nullptr;
      if (text != nullptr && canvas != nullptr && !text->GetText().empty()) {
        const float width = rect->GetRect().width * canvas->GetScaleFactor();
        if (static_cast<float>(text->GetRasterWidth()) > width + 1.0f) {
          out.push_back(text->GetText() + " (" + std::to_string(text->GetRasterWidth()) + " px > " +
                        std::to_string(static_cast<int>(width)) + " px)");
        }
      }
      for (const GameObject* child : object->GetChildren()) {
        stack.push_back(child);
      }
    }
    return out;
  }

  ComponentRegistry registry;
  TemplateLibrary library{registry};
  RenderSystem* render = nullptr;
  TempDir prefs;
  TempDir state;

 private:
  int m_Width = 1920;
  int m_Height = 1080;
  std::unique_ptr<OffscreenRenderer> m_Output;
};

}  // namespace kolva::testing
