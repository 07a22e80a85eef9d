// The game's generated audio: how long the build takes to synthesise every
// score (on two threads, as on a two-core build machine), and how much
// memory every clip takes once decoded (48 kHz stereo float) and resident.

#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Mixdown.hpp"
#include "Score.hpp"
#include "Voice.hpp"
#include "WavFile.hpp"
#include "platform/audio/AudioClip.hpp"

namespace {

// Looks only at the top level of `sounds` and then `music`. A folder that doesn't exist is
// skipped, so the result may be empty, and the order within a folder is whatever the directory
// iterator gives. The extension is compared exactly, with its dot.
std::vector<std::filesystem::path> Files(const std::string& root, const std::string& extension) {
  std::vector<std::filesystem::path> files;
  for (const char* folder : {"sounds", "music"}) {
    const auto dir = std::filesystem::path(root) / folder;
    if (!std::filesystem::is_directory(dir)) {
      continue;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (entry.path().extension() == extension) {
        files.push_back(entry.path());
      }
    }
  }
  return files;
}

void BM_GenerateAllAudioOnTwoThreads(benchmark::State& state) {
  const auto scores = Files(KOLVA_AUDIO_SCORES_DIR, ".score");
  const auto out = std::filesystem::temp_directory_path() / "kolva-audio-bench";
  std::filesystem::create_directories(out);
  for (auto _ : state) {
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    auto worker = [&] {
      // The atomic `next++` hands each index to exactly one worker, and whichever is free takes
      // the next. With 3 scores the fetches return 0, 1 and 2 as work, then 3 and 4, which end the
      // two loops.
      for (size_t i = next++; i < scores.size(); i = next++) {
        std::ifstream in(scores[i]);
        std::stringstream text;
        text << in.rdbuf();
        kolva::audiosynth::Score score;
        std::string error, note;
        if (!kolva::audiosynth::ParseScore(text.str(), score, error)) {
          failed = true;
          continue;
        }
        const auto stereo = kolva::audiosynth::RenderScore(score, KOLVA_SPEECH_PROGRAM, note);
        const auto path = out / (scores[i].stem().string() + ".wav");
        failed = failed || !kolva::audiosynth::WriteWav16(path.string(), kolva::audiosynth::SAMPLE_RATE, stereo);
      }
    };
    // Both threads hold references to `next` and `failed`, which live for one iteration, so both
    // joins must come before the body ends.
    std::thread a(worker), b(worker);
    a.join();
    b.join();
    if (failed) {
      state.SkipWithError("a score failed to render");
      // Leaves the loop rather than the function, so the temporary folder is still removed.
      break;
    }
  }
  std::filesystem::remove_all(out);
  state.counters["scores"] = static_cast<double>(scores.size());
}
// Real time, because the main thread mostly waits in the joins and its own CPU time would miss the
// workers' share.
BENCHMARK(BM_GenerateAllAudioOnTwoThreads)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_DecodedResidentSizeOfAllClips(benchmark::State& state) {
  const auto wavs = Files(KOLVA_GENERATED_AUDIO_DIR, ".wav");
  double bytes = 0.0, seconds = 0.0;
  for (auto _ : state) {
    // Keeps every clip of the pass alive together, so the total is what they occupy at once.
    std::vector<std::shared_ptr<const kolva::AudioClip>> clips;
    // Reset per pass, so after three iterations the counters still describe one set of clips.
    bytes = 0.0;
    seconds = 0.0;
    for (const auto& wav : wavs) {
      auto clip = kolva::AudioClip::LoadFile(wav.string());
      if (!clip) {
        state.SkipWithError("a generated clip failed to load");
        return;
      }
      bytes += static_cast<double>(clip->GetDecodedBytes());
      seconds += clip->GetLength();
      clips.push_back(std::move(clip));
    }
    benchmark::DoNotOptimize(clips.data());
  }
  state.counters["clips"] = static_cast<double>(wavs.size());
  state.counters["resident_MiB"] = bytes / (1024.0 * 1024.0);
  state.counters["audio_seconds"] = seconds;
}
BENCHMARK(BM_DecodedResidentSizeOfAllClips)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
