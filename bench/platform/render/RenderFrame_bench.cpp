// The world part of a frame with the software renderer at 1280 × 720: 200
// sprites from data/sprites (scenery, pickups, animated steeds) sorted and
// drawn into the game image, which is then shown. Reports the time per
// frame (the median of 5 runs), draw calls per frame, and the sprite rasters
// made while timing, which must be 0 (nothing is rasterised again while the
// output size stays). Argument 1 shows the steeds' glow overlay at half
// opacity: the software renderer blends colour- or alpha-modulated sprites
// about four times slower per pixel than plain ones.
//
// Also: rasterising every sprite of data/sprites for a 1280 × 720 window, as
// at start-up and after a resize.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backend/headless/OffscreenRenderer.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/scene/GameObject.hpp"

namespace kolva {
namespace {

/// The row of item `i` in a grid `columns` wide.
int RowOf(int i, int columns) {
  return i / columns;
}

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr int SPRITES = 200;

/// An engine with the shipped sprites and animators, 200 sprite renderers
/// over the view (every tenth an animated steed) and an offscreen output.
struct BenchWorld final {
  explicit BenchWorld(float overlayWeight) {
    Log::SetLevel(LogLevel::Error);
    output = OffscreenRenderer::Create(WIDTH, HEIGHT);
    engine = std::make_unique<Engine>(1);
    render = &engine->AddSystem(std::make_unique<RenderSystem>(), StepPhase::None);
    render->LoadData(KOLVA_BENCH_DATA_DIR);
    Scene& scene = engine->GetScene();
    scene.CreateObject("Camera").AddComponent<Camera>();
    std::vector<const Sprite*> sprites;
    for (const auto& sprite : render->GetSprites().GetSprites()) {
      sprites.push_back(sprite.get());
    }
    for (int i = 0; i < SPRITES; ++i) {
      GameObject& o = scene.CreateObject("Sprite");
      o.GetTransform().SetPosition(
          {-10.0f + static_cast<float>(i % 20) * 1.05f, -5.5f + static_cast<float>(RowOf(i, 20)) * 1.1f});
      auto& sr = o.AddComponent<SpriteRenderer>();
      sr.SetSprite(sprites[static_cast<std::size_t>(i) % sprites.size()]);
      sr.SetSortingLayer(i % 4);
      sr.SetSortingOrder(i % 7);
      if (i % 10 == 0) {
        auto& animator = o.AddComponent<Animator>();
        animator.SetControllerByName("steed");
        animator.Play("Run");
        animator.SetLayerWeight(1, overlayWeight);
      }
    }
    engine->Step();
  }

  ~BenchWorld() {
    render->ReleaseRenderResources();
    engine.reset();  // textures go before the output
  }

  std::unique_ptr<OffscreenRenderer> output;
  std::unique_ptr<Engine> engine;
  RenderSystem* render = nullptr;
};

void BM_WorldFrame200Sprites(benchmark::State& state) {
  BenchWorld world(state.range(0) != 0 ? 0.5f : 0.0f);
  Renderer& r = world.output->GetRenderer();
  world.render->RenderFrame(r);  // warm: every sprite rasterised
  const std::uint64_t rasters = world.render->GetSprites().GetRasterCount();
  r.ResetStats();
  std::int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    world.engine->Step();  // the steeds' animations move on, as in a game
    state.ResumeTiming();
    world.render->RenderFrame(r);
    ++frames;
  }
  state.counters["draws/frame"] =
      benchmark::Counter(static_cast<double>(r.GetStats().drawCalls) / static_cast<double>(frames));
  state.counters["rasters while timing"] =
      benchmark::Counter(static_cast<double>(world.render->GetSprites().GetRasterCount() - rasters));
}
BENCHMARK(BM_WorldFrame200Sprites)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_RasteriseAllSpritesFor1280x720(benchmark::State& state) {
  BenchWorld world(0.0f);
  Renderer& r = world.output->GetRenderer();
  SpriteAtlas& atlas = world.render->GetSprites();
  const float ppu = RenderSystem::PixelsPerUnit(WIDTH);
  int count = 0;
  for (auto _ : state) {
    atlas.ClearRasters();
    count = atlas.RasteriseAll(r, ppu);
  }
  state.counters["sprites"] = benchmark::Counter(static_cast<double>(count));
}
BENCHMARK(BM_RasteriseAllSpritesFor1280x720)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kolva

BENCHMARK_MAIN();
