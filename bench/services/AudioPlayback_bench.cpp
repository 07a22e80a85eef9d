// The game's sound in the running level, headless with the offline mixer:
// one step (1/60 s) in which a music track books its segments and the steed
// jumps (a sound with three variants, the previous one stopped first). Reports
// the time per step and the heap allocations per step made by the game
// thread, counted by replacing the global allocation functions in this
// program (must be 0 once warm).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/tween/TweenManager.hpp"
#include "services/audio/AudioManager.hpp"
#include "services/audio/MusicTrack.hpp"
#include "testkit/AllocationCounter.hpp"

namespace kolva {
namespace {

std::shared_ptr<const AudioClip> Tone(const std::string& name, std::uint32_t frames) {
  std::vector<float> samples(static_cast<std::size_t>(frames) * 2, 0.0f);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = (i / 2) % 100 < 50 ? 0.1f : -0.1f;
  }
  return std::make_shared<const AudioClip>(name, std::move(samples));
}

void BM_StepWithMusicAndJumps(benchmark::State& state) {
  Engine engine(1);
  engine.AddSystem(AudioSystem::CreateOffline(), StepPhase::EndOfStep);
  engine.AddSystem(std::make_unique<TweenManager>(), StepPhase::Animation);
  Scene& scene = engine.GetScene();

  GameObject& root = scene.CreateObject("Audio");
  SoundDatabaseEntry jump;
  jump.EntryName = "Kolva_Jump";
  jump.SoundID = ESound::Kolva_Jump;
  for (int v = 0; v < 3; ++v) {
    AudioSource& source = scene.CreateObject("Kolva_Jump " + std::to_string(v + 1), &root).AddComponent<AudioSource>();
    source.SetOutputGroup("Sound");
    source.SetClip(Tone("jump", 14400));
    jump.AudioSourceVariants.emplace_back(source);
  }
  GameObject& piece = scene.CreateObject("Quelstead", &root);
  AudioSource& base = piece.AddComponent<AudioSource>();
  base.SetOutputGroup("Music");
  base.SetClip(Tone("music", 48000 * 3));
  MusicDatabaseEntry music;
  music.EntryName = "Quelstead";
  music.MusicID = EMusic::Quelstead;
  music.Track = Handle<MusicTrack>(piece.AddComponent<MusicTrack>(Handle<AudioSource>(base), 120, 4));
  AudioManager& audio =
      root.AddComponent<AudioManager>(std::vector<SoundDatabaseEntry>{jump}, std::vector<MusicDatabaseEntry>{music});
  engine.RunSteps(1);
  audio.Init(10, 10);
  audio.PlayMusic(EMusic::Quelstead);
  engine.RunSteps(600);  // warm: both sources booked and played, queues grown

  std::uint64_t step = 0;
  const std::uint64_t before = testing::AllocationCounter::News();
  for (auto _ : state) {
    if (++step % 20 == 0) {
      audio.PlaySound(ESound::Kolva_Jump);
    }
    engine.Step();
  }
  state.counters["allocations_per_step"] = benchmark::Counter(
      static_cast<double>(testing::AllocationCounter::News() - before) / static_cast<double>(state.iterations()));
}

BENCHMARK(BM_StepWithMusicAndJumps)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kolva

BENCHMARK_MAIN();
