// The autoplay bot on the whole game, headless, as `--headless --autoplay`
// runs it (no pictures): ten minutes of game time from the splash on, run
// after run, timed in CPU seconds of the steps alone (start-up not
// counted), with the multiple of real time it runs at; the same ten minutes
// replayed from the bot's recording without the bot (the game's own share);
// and the exactness of replays: ten recorded bot runs replayed ten times
// each, every replay's final state hash against the recorded run's.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/HeadlessGame.hpp"
#include "app/InputScript.hpp"
#include "app/PlaytestSession.hpp"
#include "devtools/AutoplayBot.hpp"
#include "devtools/StateHash.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/io/Log.hpp"
#include "testkit/TempDir.hpp"

namespace kolva {
namespace {

constexpr int TEN_MINUTES = 10 * 60 * 60;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

AppOptions Options(const std::string& dir, std::uint64_t seed) {
  AppOptions options;
  options.headless = true;
  options.seed = seed;
  options.prefsDir = dir + "/prefs-" + std::to_string(seed);
  return options;
}

std::unique_ptr<HeadlessGame> Start(const AppOptions& options) {
  Log::SetLevel(LogLevel::Error);
  std::unique_ptr<HeadlessGame> game = HeadlessGame::Start(options, KOLVA_BENCH_DATA_DIR);
  if (game == nullptr) {
    std::abort();
  }
  return game;
}

/// Runs `steps` steps of `game`; returns the CPU seconds they took.
double TimeSteps(HeadlessGame& game, int steps) {
  const double start = CpuSeconds();
  for (int i = 0; i < steps; ++i) {
    game.GetEngine().Step();
  }
  return CpuSeconds() - start;
}

void ReportRealTime(benchmark::State& state, double cpu, long long steps) {
  state.counters["cpu_s_per_10_min"] = benchmark::Counter(cpu / static_cast<double>(steps) * TEN_MINUTES);
  state.counters["times_real_time"] =
      benchmark::Counter(static_cast<double>(steps) * static_cast<double>(Engine::FIXED_STEP) / cpu);
}

void BM_AutoplayTenMinutes(benchmark::State& state) {
  const testing::TempDir temp;
  const std::string& dir = temp.Path();
  double cpu = 0.0;
  long long steps = 0;
  std::uint64_t seed = 1;
  std::uint64_t plans = 0;
  for (auto _ : state) {
    state.PauseTiming();
    AppOptions options = Options(dir, seed++);
    options.autoplay = true;
    const std::unique_ptr<HeadlessGame> game = Start(options);
    state.ResumeTiming();
    cpu += TimeSteps(*game, TEN_MINUTES);
    steps += TEN_MINUTES;
    plans += game->GetSession().GetBot()->GetCounters().plans;
  }
  ReportRealTime(state, cpu, steps);
  state.counters["plans_per_10_min"] =
      benchmark::Counter(static_cast<double>(plans) * TEN_MINUTES / static_cast<double>(steps));
}
BENCHMARK(BM_AutoplayTenMinutes)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReplayOfTheBotsTenMinutes(benchmark::State& state) {
  const testing::TempDir temp;
  const std::string& dir = temp.Path();
  AppOptions record = Options(dir, 1);
  record.autoplay = true;
  record.recordFile = dir + "/bot.txt";
  {
    const std::unique_ptr<HeadlessGame> game = Start(record);
    TimeSteps(*game, TEN_MINUTES);
    game->GetSession().Finish(game->GetEngine());
  }
  AppOptions replay = Options(dir, 1);
  std::string error;
  if (!InputScript::Load(record.recordFile, replay.script, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  double cpu = 0.0;
  long long steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::unique_ptr<HeadlessGame> game = Start(replay);
    state.ResumeTiming();
    cpu += TimeSteps(*game, TEN_MINUTES);
    steps += TEN_MINUTES;
  }
  ReportRealTime(state, cpu, steps);
}
BENCHMARK(BM_ReplayOfTheBotsTenMinutes)->Unit(benchmark::kMillisecond)->Iterations(5);

/// Ten bot runs of two minutes each, recorded; every one replayed ten times.
void BM_ReplaysAreBitExact(benchmark::State& state) {
  constexpr int RUNS = 10;
  constexpr int REPLAYS = 10;
  constexpr int STEPS = 2 * 60 * 60;
  const testing::TempDir temp;
  const std::string& dir = temp.Path();
  std::vector<std::uint64_t> recorded;
  std::vector<AppOptions> replays;
  for (int r = 0; r < RUNS; ++r) {
    AppOptions record = Options(dir, 100 + static_cast<std::uint64_t>(r));
    record.autoplay = true;
    record.recordFile = dir + "/bot-" + std::to_string(r) + ".txt";
    const std::unique_ptr<HeadlessGame> game = Start(record);
    TimeSteps(*game, STEPS);
    recorded.push_back(StateHash::Compute(game->GetEngine()));
    game->GetSession().Finish(game->GetEngine());
    AppOptions replay = Options(dir, record.seed);
    std::string error;
    if (!InputScript::Load(record.recordFile, replay.script, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    replays.push_back(std::move(replay));
  }
  int differences = 0;
  int played = 0;
  for (auto _ : state) {
    for (int r = 0; r < RUNS; ++r) {
      for (int i = 0; i < REPLAYS; ++i) {
        const std::unique_ptr<HeadlessGame> game = Start(replays[static_cast<std::size_t>(r)]);
        TimeSteps(*game, STEPS);
        differences += StateHash::Compute(game->GetEngine()) != recorded[static_cast<std::size_t>(r)] ? 1 : 0;
        ++played;
      }
    }
  }
  state.counters["replays"] = benchmark::Counter(played);
  state.counters["hash_differences"] = benchmark::Counter(differences);
}
BENCHMARK(BM_ReplaysAreBitExact)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace kolva

BENCHMARK_MAIN();
