#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/EngineSetup.hpp"
#include "app/GameAssembly.hpp"
#include "core/Game.hpp"
#include "devtools/Cheat.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/UiSystem.hpp"
#include "player/Player.hpp"
#include "support/EngineFixture.hpp"
#include "testkit/TempDir.hpp"

namespace kolva::testing {

/// The whole game assembled from the shipped data as the program does it,
/// headless on a 1920 × 1080 screen, as a developer run (or not). The panel's
/// static switches are put back before and after each test.
class DeveloperGameFixture : public EngineFixture {
 protected:
  void SetUp() override {
    Cheat::ResetSwitches();
    const char* old = std::getenv("XDG_STATE_HOME");
    m_OldState = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    setenv("XDG_STATE_HOME", state.Path().c_str(), 1);  // the analytics file
  }
  void TearDown() override {
    EngineFixture::TearDown();
    Cheat::ResetSwitches();
    if (m_OldState) {
      setenv("XDG_STATE_HOME", m_OldState->c_str(), 1);
    } else {
      unsetenv("XDG_STATE_HOME");
    }
  }

  /// Assembles the game; start-up enters the splash.
  void StartGame(bool developer = true) {
    GetEngine().AddSystem(std::make_unique<RenderSystem>(), StepPhase::None).LoadData(KOLVA_TEST_DATA_DIR);
    AppOptions options;
    options.headless = true;
    options.developer = developer;
    options.prefsDir = prefs.Path();
    ASSERT_TRUE(InstallEngineSystems(GetEngine(), options, KOLVA_TEST_DATA_DIR));
    GetEngine().GetSystem<UiSystem>().SetScreenSize({1920.0f, 1080.0f});
    GetEngine().GetDevice().SetLocale("en_US.UTF-8");
    ASSERT_TRUE(AssembleGame(GetEngine(), options, KOLVA_TEST_DATA_DIR));
  }

 public:
  /// The panel's object (the one Cheat hides and F1 shows).
  static GameObject& PanelObject() { return Cheat::Instance()->GetGameObject(); }
  /// The panel's button bound to `handler`, shown or not; nullptr when none is.
  static Button* FindButton(const std::string& handler) {
    std::vector<Button*> buttons;
    CollectButtons(PanelObject(), buttons);
    for (Button* button : buttons) {
      if (button->GetHandlerName() == handler) {
        return button;
      }
    }
    return nullptr;
  }
  static void CollectButtons(GameObject& object, std::vector<Button*>& out) {
    if (auto* button = object.GetComponent<Button>()) {
      out.push_back(button);
    }
    for (GameObject* child : object.GetChildren()) {
      CollectButtons(*child, out);
    }
  }
  /// Shows the panel, its bar and the group that holds `button`, then clicks it.
  static bool Press(Button& button) {
    PanelObject().SetActive(true);
    for (GameObject* up = &button.GetGameObject(); up != &PanelObject(); up = up->GetParent()) {
      up->SetActive(true);
    }
    return button.Click();
  }
  /// Clicks the panel's button bound to `handler`.
  static void Press(const std::string& handler) {
    Button* button = FindButton(handler);
    ASSERT_NE(button, nullptr) << handler;
    EXPECT_TRUE(Press(*button)) << handler;
  }

  TempDir prefs;
  TempDir state;

 private:
  std::optional<std::string> m_OldState;
};

}  // namespace kolva::testing
