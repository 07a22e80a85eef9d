// One rendered frame of UI with the software renderer at 1280 × 720: 50
// images (half of them sprites, some partly filled) and 20 text labels in
// several scripts, alone and over a world of 200 sprites. Reports the time
// per frame, the text rasterisations per frame, which must be 0 in a frame
// where no text changed, and the heap allocations per frame made through
// operator new (counted by replacing it in this program), 0 once warm.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "platform/backend/headless/OffscreenRenderer.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"
#include "testkit/AllocationCounter.hpp"

namespace kolva {
namespace {

/// The row of item `i` in a grid `columns` wide.
int RowOf(int i, int columns) {
  return i / columns;
}

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr const char* BADGE_SVG =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
    R"(<rect x="4" y="4" width="92" height="92" rx="18" fill="#2d6cdf"/>)"
    R"(<circle cx="50" cy="50" r="28" fill="#ffd23f"/></svg>)";
constexpr const char* SAMPLES[] = {
    "Score 12345",       "<b>Build:</b> 1.0.3 | <b>Headless</b> | <b>FPS:</b>60",
    "Привет, мир",       "İstanbul ğüşöçı",
    "Zażółć gęślą jaźń", "Hours later...",
};

/// An engine with a render system, a UI of 50 images and 20 labels, and an
/// offscreen output; optionally 200 world sprites.
struct BenchUi final {
  explicit BenchUi(bool withWorld) {
    output = OffscreenRenderer::Create(WIDTH, HEIGHT);
    engine = std::make_unique<Engine>(1);
    render = &engine->AddSystem(std::make_unique<RenderSystem>(), StepPhase::None);
    render->GetSprites().AddSvg("badge", BADGE_SVG);
    ui = &UiSystem::Install(*engine, "");
    ui->SetScreenSize({static_cast<float>(WIDTH), static_cast<float>(HEIGHT)});
    const Sprite* badge = render->GetSprites().Find("badge");
    Scene& scene = engine->GetScene();

    if (withWorld) {
      scene.CreateObject("Camera").AddComponent<Camera>();
      for (int i = 0; i < 200; ++i) {
        GameObject& o = scene.CreateObject("Sprite");
        o.GetTransform().SetPosition({-10.0f + static_cast<float>(i % 20), -5.0f + static_cast<float>(RowOf(i, 20))});
        o.AddComponent<SpriteRenderer>().SetSprite(badge);
      }
    }

    GameObject& root = scene.CreateObject("Canvas");
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>();  // 1920 × 1080 reference, scaled to the output
    for (int i = 0; i < 50; ++i) {
      GameObject& o = scene.CreateObject("Image", &root);
      auto& rt = o.AddComponent<RectTransform>();
      rt.SetAnchors({0, 0}, {0, 0});
      rt.SetPivot({0, 0});
      rt.SetAnchoredPosition(
          {40.0f + static_cast<float>(i % 10) * 180.0f, 40.0f + static_cast<float>(RowOf(i, 10)) * 130.0f});
      rt.SetSizeDelta({150.0f, 100.0f});
      auto& image = o.AddComponent<Image>();
      image.SetColor({1.0f, 1.0f, 1.0f, 0.85f});
      if (i % 2 == 0) {
        image.SetSprite(badge);
      }
      if (i % 5 == 0) {
        image.SetFillAmount(0.6f);
      }
    }
    for (int i = 0; i < 20; ++i) {
      GameObject& o = scene.CreateObject("Label", &root);
      auto& rt = o.AddComponent<RectTransform>();
      rt.SetAnchors({0, 1}, {0, 1});
      rt.SetPivot({0, 1});
      rt.SetAnchoredPosition(
          {40.0f + static_cast<float>(i % 2) * 900.0f, -20.0f - static_cast<float>(RowOf(i, 2)) * 52.0f});
      rt.SetSizeDelta({850.0f, 50.0f});
      auto& text = o.AddComponent<Text>();
      text.SetText(SAMPLES[i % 6]);
      text.SetFontSize(40.0f);
      labels[i] = &text;
    }
    engine->Step();
  }

  ~BenchUi() { engine.reset(); }  // textures go before the output

  void Frame(bool withWorld) {
    Renderer& r = output->GetRenderer();
    if (withWorld) {
      render->RenderFrame(r);
    } else {
      r.Clear(Color::Black());
      ui->DrawOverlay(r);
    }
  }

  std::unique_ptr<OffscreenRenderer> output;
  std::unique_ptr<Engine> engine;
  RenderSystem* render = nullptr;
  UiSystem* ui = nullptr;
  Text* labels[20] = {};
};

void RunFrames(benchmark::State& state, bool withWorld, bool changeScore) {
  BenchUi scene(withWorld);
  scene.Frame(withWorld);  // warm: rasters made
  const std::uint64_t before = scene.ui->GetTextRasterCount();
  const std::uint64_t allocationsBefore = kolva::testing::AllocationCounter::News();
  int score = 0;
  for (auto _ : state) {
    if (changeScore) {
      scene.labels[0]->SetText(std::to_string(++score));
    }
    scene.Frame(withWorld);
  }
  const auto frames = static_cast<double>(state.iterations());
  state.counters["text_rasters_per_frame"] =
      benchmark::Counter(static_cast<double>(scene.ui->GetTextRasterCount() - before) / frames);
  state.counters["allocations_per_frame"] =
      benchmark::Counter(static_cast<double>(kolva::testing::AllocationCounter::News() - allocationsBefore) / frames);
}

void BM_UiFrame(benchmark::State& state) {
  RunFrames(state, false, false);
}
void BM_UiFrameScoreChanging(benchmark::State& state) {
  RunFrames(state, false, true);
}
void BM_WorldAndUiFrame(benchmark::State& state) {
  RunFrames(state, true, false);
}

BENCHMARK(BM_UiFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_UiFrameScoreChanging)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_WorldAndUiFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace kolva

BENCHMARK_MAIN();
