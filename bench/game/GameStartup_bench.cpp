// Start-up of the game root to the splash state, headless: data files read
// and checked, the root and its managers built, settings initialised, the
// dictionary parsed, the top-level machine built and the splash entered.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameAssembly.hpp"
#include "core/Game.hpp"
#include "game/GameRootBuilder.hpp"
#include "game/GameRootData.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/data/DataReport.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "services/audio/AudioDatabaseLoader.hpp"
#include "testkit/TempDir.hpp"

namespace kolva {
namespace {

void StartUp(const std::string& prefsDir, const std::string& stateDir, bool withAudio = false) {
  Engine engine;
  if (withAudio) {
    engine.AddSystem(AudioSystem::CreateOffline(), StepPhase::EndOfStep);
  }
  engine.GetDevice().SetLocale("pl_PL.UTF-8");
  GameRootData data;
  DataReport report;
  if (!GameRootData::Load(KOLVA_BENCH_DATA_DIR, data, report)) {
    std::abort();
  }
  GameRootBuilder::Build(
      engine.GetScene(), std::move(data),
      {KOLVA_BENCH_DATA_DIR, prefsDir, stateDir, withAudio ? AudioDatabaseLoader::DefaultAudioDir() : ""},
      MakeTopLevelState);
  benchmark::DoNotOptimize(Game::Instance());
}

// A later start-up: the store already holds every value.
void BM_StartUpToSplash(benchmark::State& state) {
  Log::SetLevel(LogLevel::Error);
  const testing::TempDir temp;
  const std::string& dir = temp.Path();
  StartUp(dir, dir);
  for (auto _ : state) {
    StartUp(dir, dir);
  }
}
BENCHMARK(BM_StartUpToSplash)->Unit(benchmark::kMillisecond);

// The first start-up on a device: language and defaults written (each write
// is synced to disk).
void BM_FirstStartUpToSplash(benchmark::State& state) {
  Log::SetLevel(LogLevel::Error);
  const testing::TempDir temp;
  const std::string& dir = temp.Path();
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(dir + "/prefs");
    state.ResumeTiming();
    StartUp(dir + "/prefs", dir);
  }
}
BENCHMARK(BM_FirstStartUpToSplash)->Unit(benchmark::kMillisecond);

// As the headless program does it: with the offline mixer, so the sound and
// music clips are read and converted too.
void BM_StartUpToSplashWithAudioClips(benchmark::State& state) {
  Log::SetLevel(LogLevel::Error);
  const testing::TempDir temp;
  const std::string& dir = temp.Path();
  StartUp(dir, dir);
  for (auto _ : state) {
    StartUp(dir, dir, true);
  }
}
BENCHMARK(BM_StartUpToSplashWithAudioClips)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kolva

BENCHMARK_MAIN();
