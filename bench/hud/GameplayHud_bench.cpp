// The game's UI during a run, as the program assembles it (the game root, the
// UI template, the HUD panel, the day-night objects), headless:
// - a gameplay frame at 1280 × 720 on the software renderer: a step, then the
//   world picture (world 1's layers, props, a fence, apples, the steed) drawn
//   through the game image tinted by the day-night cycle, with the HUD over
//   it; with the score standing still (no label changes: 0 text rasters per
//   frame) and with the score changing every frame (1 raster: the score);
//   the same at noon (the day tint, white); and the world alone, untinted,
//   without the HUD, for comparison;
// - a step of a running level with the HUD fed as the steed feeds it (a point
//   a second, an apple's popup every two seconds, the cooldown bar filling)
//   and the day-night cycle running, against the same step without them:
//   the difference is what the HUD and the cycle cost per step.
// Each reports its heap allocations per frame or step, operator new (the
// game's and the engine's, 0 once warm) apart from malloc (C libraries).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AppOptions.hpp"
#include "app/EngineSetup.hpp"
#include "app/GameAssembly.hpp"
#include "core/Game.hpp"
#include "core/PrefabDatabase.hpp"
#include "daynight/SunMoonController.hpp"
#include "hud/UIGameplayPanel.hpp"
#include "platform/backend/headless/OffscreenRenderer.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/UiSystem.hpp"
#include "services/Localization.hpp"
#include "testkit/AllocationCounter.hpp"
#include "testkit/TempDir.hpp"
#include "ui/UI.hpp"

namespace kolva {
namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

/// The game assembled headless, at the start of a run: the HUD made, the
/// day-night cycle `cycleSeconds` into a 60 s level (37.5 s: the picture
/// almost at the night tint; 10 s: the day tint), and, with `withWorld`,
/// world 1's picture and an offscreen output to draw on.
struct BenchRun final {
  BenchRun(bool withHud, bool withWorld, float cycleSeconds = 37.5f) {
    Log::SetLevel(LogLevel::Error);
    output = OffscreenRenderer::Create(WIDTH, HEIGHT);
    engine = std::make_unique<Engine>(1);
    engine->GetDevice().SetAspectRatio(static_cast<float>(WIDTH) / HEIGHT);
    render = &engine->AddSystem(std::make_unique<RenderSystem>(), StepPhase::None);
    render->LoadData(KOLVA_BENCH_DATA_DIR);
    AppOptions options;
    options.headless = true;
    options.prefsDir = prefs.Path();
    if (!InstallEngineSystems(*engine, options, KOLVA_BENCH_DATA_DIR)) {
      std::abort();
    }
    engine->GetSystem<UiSystem>().SetScreenSize({static_cast<float>(WIDTH), static_cast<float>(HEIGHT)});
    if (!AssembleGame(*engine, options, KOLVA_BENCH_DATA_DIR)) {
      std::abort();
    }
    // Only what a level shows: the flow's screens are left (the splash's
    // black goes with them).
    Game::Instance()->States->TransitionTo(AState::INVALID);
    if (Image* black = Game::UI().GetFullScreenFadeOutImage()) {
      black->GetGameObject().SetActive(false);
    }
    if (withWorld) {
      BuildWorld();
    }
    if (withHud) {
      hud = dynamic_cast<UIGameplayPanel*>(Game::UI().InstantiatePanel(EUIPanel::GameplayScreen, true));
      if (hud == nullptr) {
        std::abort();
      }
      hud->SetPoints(Game::L10N().GetText("game_score"));
      hud->SetLevel(1, 1);
      GameObject* dayNight = Game::Prefabs().TryGetInstance(EPrefab::DayNightObjects);
      dayNight->GetComponent<SunMoonController>()->StartSequence(60.0f);
    }
    engine->RunSteps(static_cast<int>(cycleSeconds * 60.0f));
  }

  ~BenchRun() {
    engine.reset();  // textures go before the output
  }

  /// World 1's layers as the manifest places them, props, a fence, apples
  /// and the steed: what a level draws behind the HUD.
  void BuildWorld() {
    Scene& scene = engine->GetScene();
    scene.CreateObject("Camera").AddComponent<Camera>();
    struct Piece {
      const char* sprite;
      float x;
      float y;
      int layer;
    };
    const Piece pieces[] = {
        {"world1/sky", 0.0f, 0.5f, 0},     {"world1/high", -4.0f, 3.6f, 0},   {"world1/high", 20.0f, 3.6f, 0},
        {"world1/far", -4.0f, -0.1f, 0},   {"world1/far", 20.0f, -0.1f, 0},   {"world1/mid", -4.0f, -0.9f, 0},
        {"world1/mid", 20.0f, -0.9f, 0},   {"world1/ground", 0.0f, -5.0f, 1}, {"world1/prop_0", -8.0f, -2.0f, 1},
        {"world1/prop_1", 2.0f, -2.0f, 1}, {"world1/prop_2", 7.5f, -2.0f, 1}, {"world1/near", -4.0f, -3.3f, 1},
        {"world1/near", 20.0f, -3.3f, 1},  {"world1/fence", 4.0f, -2.55f, 2}, {"apple", -1.0f, -1.5f, 2},
        {"apple", 0.0f, -1.2f, 2},         {"apple", 1.0f, -1.5f, 2},         {"steed/run_0", -5.0f, -2.25f, 3},
    };
    int order = 0;
    for (const Piece& piece : pieces) {
      GameObject& object = scene.CreateObject(piece.sprite);
      object.GetTransform().SetPosition({piece.x, piece.y});
      auto& sprite = object.AddComponent<SpriteRenderer>();
      sprite.SetSprite(render->GetSprites().Find(piece.sprite));
      sprite.SetSortingLayer(piece.layer);
      sprite.SetSortingOrder(order++);
    }
  }

  testing::TempDir prefs;
  std::unique_ptr<OffscreenRenderer> output;
  std::unique_ptr<Engine> engine;
  RenderSystem* render = nullptr;
  UIGameplayPanel* hud = nullptr;
};

/// What the measured loop allocated, split into operator new (the game and
/// the engine) and malloc (C libraries: SDL's software renderer).
struct Allocations final {
  std::uint64_t news = testing::AllocationCounter::News();
  std::uint64_t mallocs = testing::AllocationCounter::Mallocs();
};

void Report(benchmark::State& state, std::uint64_t rasters, const Allocations& before, const char* per) {
  const auto count = static_cast<double>(state.iterations());
  const std::string suffix = std::string("_per_") + per;
  state.counters["text_rasters" + suffix] = benchmark::Counter(static_cast<double>(rasters) / count);
  state.counters["news" + suffix] =
      benchmark::Counter(static_cast<double>(testing::AllocationCounter::News() - before.news) / count);
  state.counters["mallocs" + suffix] =
      benchmark::Counter(static_cast<double>(testing::AllocationCounter::Mallocs() - before.mallocs) / count);
}

void RunFrames(benchmark::State& state, bool withHud, bool scoreChanges, float cycleSeconds = 37.5f) {
  BenchRun run(withHud, true, cycleSeconds);
  if (run.hud != nullptr) {
    run.hud->ShowPopup(10);
    run.hud->SetCooldownBarFill(0.4f);
  }
  // Warm: rasters made, those made ahead (the title's) adopted.
  for (int frame = 0; frame < 2 || (frame < 600 && run.render->GetSprites().GetPendingCount() > 0); ++frame) {
    run.render->RenderFrame(run.output->GetRenderer());
  }
  const UiSystem& ui = run.engine->GetSystem<UiSystem>();
  const std::uint64_t rasters = ui.GetTextRasterCount();
  const Allocations allocations;
  int score = 0;
  for (auto _ : state) {
    if (scoreChanges && run.hud != nullptr) {
      run.hud->SetPoints(++score);
    }
    run.engine->Step();
    run.render->RenderFrame(run.output->GetRenderer());
  }
  Report(state, ui.GetTextRasterCount() - rasters, allocations, "frame");
}

void BM_GameplayFrame(benchmark::State& state) {
  RunFrames(state, true, false);
}
void BM_GameplayFrameScoreChanging(benchmark::State& state) {
  RunFrames(state, true, true);
}
// The HUD at noon, when the day tint is white: the game image is drawn
// without colour modulation.
void BM_GameplayFrameAtNoon(benchmark::State& state) {
  RunFrames(state, true, false, 10.0f);
}
// The same world without the HUD and the cycle (the game image untinted):
// what the HUD and the tint add is the difference.
void BM_WorldFrameAlone(benchmark::State& state) {
  RunFrames(state, false, false);
}

/// Steps of a running level; with the HUD fed as the steed feeds it and the
/// day-night cycle running, or the bare step for comparison.
void RunSteps(benchmark::State& state, bool withHud) {
  BenchRun run(withHud, false);
  std::uint64_t step = 0;
  float cooldown = 0.0f;
  auto feed = [&]() {
    if (run.hud == nullptr) {
      return;
    }
    ++step;
    if (step % 60 == 0) {
      run.hud->SetPoints(static_cast<int>(step / 60));  // a point a second
    }
    if (step % 120 == 0) {
      run.hud->ShowPopup(5);  // an apple every two seconds
    }
    cooldown = cooldown >= 1.0f ? 0.0f : cooldown + 1.0f / 180.0f;
    run.hud->SetCooldownBarFill(cooldown);
  };
  for (int i = 0; i < 240; ++i) {  // warm: every path taken once
    feed();
    run.engine->Step();
  }
  const Allocations allocations;
  for (auto _ : state) {
    feed();
    run.engine->Step();
  }
  Report(state, 0, allocations, "step");
}

void BM_StepWithHudAndDayNight(benchmark::State& state) {
  RunSteps(state, true);
}
void BM_StepWithout(benchmark::State& state) {
  RunSteps(state, false);
}

BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_GameplayFrameScoreChanging)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_GameplayFrameAtNoon)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_WorldFrameAlone)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StepWithHudAndDayNight)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StepWithout)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace kolva

BENCHMARK_MAIN();
