// What the end-of-run report costs with a preference store of N keys
// (20,000 and 200,000): the settings block is written in the store's order,
// so the cost grows with N, not with N squared (a store of 200,000 keys
// once kept the report from being written for minutes).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/AppOptions.hpp"
#include "app/EngineSetup.hpp"
#include "app/GameAssembly.hpp"
#include "core/Game.hpp"
#include "devtools/RunReport.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "platform/io/PreferenceStore.hpp"
#include "services/PlatformManager.hpp"
#include "testkit/TempDir.hpp"

namespace kolva {
namespace {

void BM_ReportWithSettings(benchmark::State& state) {
  Log::SetLevel(LogLevel::Error);
  const testing::TempDir prefs;
  auto engine = std::make_unique<Engine>(1);
  AppOptions options;
  options.headless = true;
  options.prefsDir = prefs.Path();
  if (!InstallEngineSystems(*engine, options, KOLVA_BENCH_DATA_DIR) ||
      !AssembleGame(*engine, options, KOLVA_BENCH_DATA_DIR)) {
    std::abort();
  }
  engine->Step();
  PreferenceStore& store = Game::Platform().GetPreferenceStore();
  for (int64_t i = 0; i < state.range(0); ++i) {
    store.SetString("key" + std::to_string(i), std::to_string(i));
  }
  engine->Step();  // saved once
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = RunReport::Build(*engine, {"bench", 1});
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["keys"] = static_cast<double>(state.range(0));
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));  // keys a second
  engine.reset();
}
BENCHMARK(BM_ReportWithSettings)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kolva

BENCHMARK_MAIN();
