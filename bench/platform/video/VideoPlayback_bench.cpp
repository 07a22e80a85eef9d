// The splash's video logo (build/generated/video/TarselLogo.mp4, 960 × 720 at
// 30 fps): what loading the decoding module, opening the clip and getting
// its first frame cost, and the cost of playback per step and per rendered
// frame. The step and render report their heap allocations on the main
// thread (the decoder's worker allocates inside FFmpeg, apart from the step);
// both must be 0 while the clip plays.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/backend/headless/OffscreenRenderer.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/RenderTexture.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/video/VideoBackend.hpp"
#include "platform/video/VideoBackendModule.hpp"
#include "platform/video/VideoPlayer.hpp"
#include "platform/video/VideoStream.hpp"
#include "platform/video/VideoSystem.hpp"
#include "testkit/AllocationCounter.hpp"

namespace kolva {
namespace {

const std::string LOGO = std::string(KOLVA_GENERATED_VIDEO_DIR) + "/TarselLogo.mp4";

const VideoBackend& Backend() {
  std::string error;
  const VideoBackend* backend = VideoBackendModule::Get(error);
  if (backend == nullptr) {
    std::abort();
  }
  return *backend;
}

// Once per process, so once here: FFmpeg's libraries mapped and relocated.
// Registered first, so nothing has loaded the module before it.
void BM_LoadVideoModule(benchmark::State& state) {
  for (auto _ : state) {
    std::string error;
    benchmark::DoNotOptimize(VideoBackendModule::Get(error));
  }
}
BENCHMARK(BM_LoadVideoModule)->Iterations(1)->Unit(benchmark::kMillisecond);

/// The logo opened as a VideoPlayer opens it; nullptr (the benchmark marked
/// as failed) when it cannot be.
std::unique_ptr<VideoStream> OpenLogo(benchmark::State& state) {
  std::string error;
  auto stream = VideoStream::Open(Backend().CreateDecoder(), LOGO, error);
  if (stream == nullptr) {
    state.SkipWithError(error.c_str());
  }
  return stream;
}

// What GetLength costs the first time: the container's header read and the
// decoder opened, on the calling thread.
void BM_OpenLogo(benchmark::State& state) {
  for (auto _ : state) {
    auto stream = OpenLogo(state);
    if (stream == nullptr) {
      return;
    }
    benchmark::DoNotOptimize(stream.get());
  }
}
BENCHMARK(BM_OpenLogo)->Unit(benchmark::kMillisecond);

// Open, start the worker and wait for the first frame, decoded and converted
// (what the first render of the splash waits for).
void BM_OpenLogoToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    auto stream = OpenLogo(state);
    if (stream == nullptr) {
      return;
    }
    stream->Start();
    const VideoFrameQueue::Frame* frame = stream->AcquireFrame(0.0, true);
    benchmark::DoNotOptimize(frame);
    stream->ReleaseFrame();
    state.PauseTiming();  // the worker is stopped mid-frame: not part of it
    stream.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenLogoToFirstFrame)->Unit(benchmark::kMillisecond);

/// An engine playing the logo into a 1920 × 1440 target, drawn on a
/// 1280 × 720 software output.
struct Playing final {
  Playing() {
    Log::SetLevel(LogLevel::Error);
    output = OffscreenRenderer::Create(1280, 720);
    engine = std::make_unique<Engine>(1);
    render = &engine->AddSystem(std::make_unique<RenderSystem>(), StepPhase::None);
    VideoSystem::Options options;
    options.LoadModuleEarly = false;
    VideoSystem::Install(*engine, options);
    player = &engine->GetScene().CreateObject("Logo").AddComponent<VideoPlayer>();
    player->SetClip(LOGO);
    player->SetTargetTexture(std::make_shared<RenderTexture>(1920, 1440));
    player->Play();
    engine->Step();
    render->RenderFrame(output->GetRenderer());
  }
  ~Playing() { engine.reset(); }

  /// Plays again from the start when the clip has ended (outside the timing).
  void KeepPlaying(benchmark::State& state) {
    if (!player->IsPlaying()) {
      state.PauseTiming();
      player->Play();
      state.ResumeTiming();
    }
  }

  std::unique_ptr<OffscreenRenderer> output;
  std::unique_ptr<Engine> engine;
  RenderSystem* render = nullptr;
  VideoPlayer* player = nullptr;
};

void BM_PlaybackStep(benchmark::State& state) {
  Playing playing;
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    playing.KeepPlaying(state);
    const std::uint64_t before = testing::AllocationCounter::OnThisThread();
    playing.engine->Step();
    allocations += testing::AllocationCounter::OnThisThread() - before;
  }
  state.counters["allocs/step"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlaybackStep);

// Two steps (a clip frame at 30 fps) and a render that uploads the new frame
// and draws it into the 1920 × 1440 target.
void BM_RenderNewVideoFrame(benchmark::State& state) {
  Playing playing;
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    playing.KeepPlaying(state);
    playing.engine->RunSteps(2);
    const std::uint64_t before = testing::AllocationCounter::OnThisThread();
    playing.render->RenderFrame(playing.output->GetRenderer());
    allocations += testing::AllocationCounter::OnThisThread() - before;
  }
  state.counters["allocs/render"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RenderNewVideoFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kolva

BENCHMARK_MAIN();
