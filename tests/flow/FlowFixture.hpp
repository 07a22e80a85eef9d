#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "app/GameAssembly.hpp"
#include "core/FiniteStateMachine.hpp"
#include "core/Game.hpp"
#include "daynight/DayNightComponents.hpp"
#include "devtools/Cheat.hpp"
#include "flow/FlowComponents.hpp"
#include "flow/GameplayState.hpp"
#include "flow/LeaderboardsState.hpp"
#include "flow/SplashScreenState.hpp"
#include "flow/TitleScreenState.hpp"
#include "game/GameRootBuilder.hpp"
#include "game/GameRootData.hpp"
#include "hud/HudComponents.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/physics/PhysicsComponents.hpp"
#include "platform/render/RenderComponents.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/scene/templates/ComponentRegistry.hpp"
#include "platform/scene/templates/TemplateLibrary.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/UiComponents.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/video/VideoComponents.hpp"
#include "platform/video/VideoSystem.hpp"
#include "player/PlayerComponents.hpp"
#include "services/ServicesComponents.hpp"
#include "support/EngineFixture.hpp"
#include "testkit/TempDir.hpp"
#include "ui/UI.hpp"
#include "ui/UIComponents.hpp"
#include "world/WorldComponents.hpp"

namespace kolva::testing {

/// The game root built from the shipped data and templates with the flow's
/// own top-level states, headless on a 1920 × 1080 screen, playing the clips
/// the build made. A test may swap a
/// shipped template for a fixture of its own (AddTemplate) before StartGame.
class FlowFixture : public EngineFixture {
 protected:
  FlowFixture() {
    RegisterRenderComponents(registry);
    RegisterUiComponents(registry);
    RegisterServicesComponents(registry);
    RegisterGameUiComponents(registry);
    RegisterFlowComponents(registry);
    RegisterHudComponents(registry);
    RegisterDayNightComponents(registry);
    RegisterPhysicsComponents(registry);
    RegisterWorldComponents(registry);
    RegisterPlayerComponents(registry);
    RegisterVideoComponents(registry);
    for (const char* name : SHIPPED) {
      std::ifstream in(std::string(KOLVA_TEST_DATA_DIR "/templates/") + name + ".json");
      std::stringstream text;
      text << in.rdbuf();
      m_Templates[name] = text.str();
    }
  }
  /// The developer switches a test turned on (invincibility, a fake hook)
  /// go back as the program starts them.
  void TearDown() override {
    EngineFixture::TearDown();
    Cheat::ResetSwitches();
  }

  /// The shipped templates the flow's tests build from.
  static constexpr const char* SHIPPED[] = {
      "UI", "UIOptionsCard", "UIOptionsHeader", "UIOptionsSlot", "UIOptionsSpacer", "UILogos", "UITitleCard",
      "TitleScreenObjects", "UILeaderboardsScreen", "LeaderboardsObjects", "DayNightObjects",
      // The worlds with what they clone, and the obstacle kinds the level records name.
      "World1", "World2", "World3", "World4", "World5", "Apple", "Carrot", "Prop", "Fence", "FenceDouble", "FenceTall",
      "FenceTallDouble", "Pit", "Manticore", "Raven",
      // The steed, its ghost and its shadow, the rider.
      "PlayerObject", "PlayerGhostObject", "ShadowSteedObject", "VarrekObject",
      // The HUD of a run.
      "UIGameplayPanel"};

  /// Adds (or replaces) the template `name` from JSON text, for the next StartGame.
  void AddTemplate(const std::string& name, const std::string& json) { m_Templates[name] = json; }

  /// The top-level state of `id`, as the program makes it.
  static std::unique_ptr<AState> MakeState(EState id) { return MakeTopLevelState(id); }

  /// Builds and enables the root; start-up enters the splash. `edit`, when
  /// given, changes the shipped records first (shorter levels, say).
  void StartGame(Game::StateFactory makeState = &FlowFixture::MakeState,
                 const std::function<void(GameRootData&)>& edit = {}) {
    GetEngine().AddSystem(std::make_unique<RenderSystem>(), StepPhase::None).LoadData(KOLVA_TEST_DATA_DIR);
    UiSystem::Install(GetEngine(), "").SetScreenSize({1920.0f, 1080.0f});
    GetEngine().AddSystem(std::make_unique<TweenManager>(), StepPhase::Animation);
    VideoSystem::Options video;
    video.ClipDir = clipDir;
    VideoSystem::Install(GetEngine(), video);
    GetEngine().GetDevice().SetAspectRatio(16.0f / 9.0f);
    GetEngine().GetDevice().SetLocale("en_US.UTF-8");
    library = std::make_unique<TemplateLibrary>(registry);
    DataReport report;
    for (const auto& [name, json] : m_Templates) {
      library->AddFromText(name, json, name + ".json", report);
    }
    EXPECT_TRUE(library->CheckAll(report)) << report.ToString();
    GameRootData data;
    EXPECT_TRUE(GameRootData::Load(KOLVA_TEST_DATA_DIR, data, report, library.get())) << report.ToString();
    if (edit) {
      edit(data);
    }
    GameRootBuilder::Build(GetScene(), std::move(data), {KOLVA_TEST_DATA_DIR, prefs.Path(), state.Path(), ""},
                           std::move(makeState), library.get());
  }

  /// A top-level state that only holds its id (stands in for a state a test
  /// does not look at).
  class ProbeState final : public AState {
   public:
    using AState::AState;
    void HandleEnter(AState*) override { ++Entered; }
    void HandleLeave(AState*) override {}
    void HandleUpdate() override {}
    int Entered = 0;
  };
  /// The flow's state for `real`, probes for the others.
  static Game::StateFactory Only(EState real) {
    return [real](EState id) -> std::unique_ptr<AState> {
      return id == real ? MakeState(id) : std::make_unique<ProbeState>(static_cast<int>(id));
    };
  }

  FiniteStateMachine& States() { return *Game::Instance()->States; }
  int CurrentState() { return States().CurrentStateId(); }
  /// Runs until the top-level state is `id`; false after `seconds` without.
  bool RunUntilState(EState id, float seconds = 30.0f) {
    return RunUntil([&] { return CurrentState() == static_cast<int>(id); }, static_cast<int>(seconds * 60.0f));
  }

  ComponentRegistry registry;
  /// Where the video players find their clips (the build's clips).
  std::string clipDir = KOLVA_GENERATED_VIDEO_DIR;
  std::unique_ptr<TemplateLibrary> library;
  TempDir prefs;
  TempDir state;

 private:
  std::map<std::string, std::string> m_Templates;
};

}  // namespace kolva::testing
