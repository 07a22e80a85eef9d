// The audio callback's work: 32 looping voices mixed into one 10 ms buffer
// (480 frames of 48 kHz stereo float). Reports the time per buffer, the share
// of one core that is (time ÷ 10 ms; the target is at most 2 %), and the heap
// allocations per buffer, counted by replacing the global allocation
// functions in this program (must be 0).

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <new>
#include <vector>

#include "platform/audio/AudioFormat.hpp"
#include "platform/audio/Mixer.hpp"
#include "testkit/AllocationCounter.hpp"

namespace kolva {
namespace {

constexpr int VOICES = 32;
constexpr int BUFFER_FRAMES = 480;  // 10 ms
constexpr double BUFFER_SECONDS = static_cast<double>(BUFFER_FRAMES) / AUDIO_SAMPLE_RATE;

// Clips of different lengths, so the voices wrap at different frames.
std::vector<std::vector<float>> MakeClips() {
  std::vector<std::vector<float>> clips;
  for (int c = 0; c < VOICES; ++c) {
    const int frames = 24000 + 997 * c;
    std::vector<float> samples(static_cast<std::size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
      const float s = 0.1f * std::sin(0.01f * static_cast<float>(i * (c + 1)));
      samples[static_cast<std::size_t>(i) * 2] = s;
      samples[static_cast<std::size_t>(i) * 2 + 1] = -s;
    }
    clips.push_back(std::move(samples));
  }
  return clips;
}

void StartVoices(Mixer& mixer, const std::vector<std::vector<float>>& clips) {
  static std::deque<ClipSamples> views;  // what the mixer reads of each clip
  views.clear();
  for (int v = 0; v < VOICES; ++v) {
    ClipSamples& view = views.emplace_back();
    view.f32 = clips[static_cast<std::size_t>(v)].data();
    view.frameCount = static_cast<std::uint32_t>(clips[static_cast<std::size_t>(v)].size() / 2);
    view.framesReady.store(view.frameCount);
    MixerCommand play;
    play.type = MixerCommand::Type::Play;
    play.index = static_cast<std::uint16_t>(v);
    play.group = static_cast<std::uint16_t>(1 + v % 2);
    play.flag = true;
    play.value = 0.5f;
    play.sequence = static_cast<std::uint32_t>(v + 1);
    play.clip = &view;
    play.frameCount = static_cast<std::uint32_t>(clips[static_cast<std::size_t>(v)].size() / 2);
    play.startFrame = 37 * v;  // staggered starts
    mixer.Push(play);
  }
}

void Report(benchmark::State& state, std::uint64_t allocations, std::chrono::steady_clock::duration elapsed) {
  const double buffers = static_cast<double>(state.iterations());
  const double seconds = std::chrono::duration<double>(elapsed).count() / buffers;
  state.counters["allocs_per_buffer"] = static_cast<double>(allocations) / buffers;
  state.counters["us_per_buffer"] = seconds * 1e6;
  state.counters["core_percent"] = 100.0 * seconds / BUFFER_SECONDS;
}

// 32 looping voices at steady volume.
void BM_Mix32Voices(benchmark::State& state) {
  const auto clips = MakeClips();
  auto mixer = std::make_unique<Mixer>();
  StartVoices(*mixer, clips);
  std::vector<float> out(static_cast<std::size_t>(BUFFER_FRAMES) * AUDIO_CHANNELS);
  for (int i = 0; i < 100; ++i) {
    mixer->Render(out.data(), BUFFER_FRAMES);  // warm: every voice started
  }
  const std::uint64_t before = kolva::testing::AllocationCounter::News();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    mixer->Render(out.data(), BUFFER_FRAMES);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  Report(state, kolva::testing::AllocationCounter::News() - before, std::chrono::steady_clock::now() - start);
}
BENCHMARK(BM_Mix32Voices);

// The same, while every voice and one group fade (a volume command per voice
// and a group gain per buffer, as tweens send them).
void BM_Mix32VoicesFading(benchmark::State& state) {
  const auto clips = MakeClips();
  auto mixer = std::make_unique<Mixer>();
  StartVoices(*mixer, clips);
  std::vector<float> out(static_cast<std::size_t>(BUFFER_FRAMES) * AUDIO_CHANNELS);
  for (int i = 0; i < 100; ++i) {
    mixer->Render(out.data(), BUFFER_FRAMES);
  }
  std::uint64_t buffer = 0;
  const std::uint64_t before = kolva::testing::AllocationCounter::News();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const float volume = 0.5f + 0.5f * static_cast<float>(buffer++ % 100) / 100.0f;
    for (int v = 0; v < VOICES; ++v) {
      MixerCommand fade;
      fade.type = MixerCommand::Type::SetVolume;
      fade.index = static_cast<std::uint16_t>(v);
      fade.value = volume;
      mixer->Push(fade);
    }
    MixerCommand group;
    group.type = MixerCommand::Type::SetGroupGain;
    group.index = 2;
    group.value = DecibelsToLinear(-20.0f * volume);
    mixer->Push(group);
    mixer->Render(out.data(), BUFFER_FRAMES);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  Report(state, kolva::testing::AllocationCounter::News() - before, std::chrono::steady_clock::now() - start);
}
BENCHMARK(BM_Mix32VoicesFading);

}  // namespace
}  // namespace kolva

BENCHMARK_MAIN();
