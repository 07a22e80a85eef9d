// audiosynth: renders one text score of data/audio into a 48 kHz stereo WAV.
//
//   audiosynth --score <file.score> --out <file.wav> [--speech <espeak-ng>] [--verbose 1]
//
// --verbose prints the mix's peak before normalising (for balancing scores).
//
// The output depends only on the score (and on the speech program, when the
// score has spoken lines), so every build writes the same bytes.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "Mixdown.hpp"
#include "Score.hpp"
#include "Voice.hpp"
#include "WavFile.hpp"

int main(int argc, char** argv) {
  std::string scorePath, outPath, speech;
  bool verbose = false;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--score")
      scorePath = argv[i + 1];
    else if (flag == "--out")
      outPath = argv[i + 1];
    else if (flag == "--speech")
      speech = argv[i + 1];
    else if (flag == "--verbose")
      verbose = std::string(argv[i + 1]) != "0";
  }
  if (scorePath.empty() || outPath.empty()) {
    std::fprintf(stderr, "usage: audiosynth --score <file.score> --out <file.wav> [--speech <espeak-ng>]\n");
    return 2;
  }
  std::ifstream in(scorePath, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "audiosynth: %s: cannot be read\n", scorePath.c_str());
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  kolva::audiosynth::Score score;
  std::string error;
  if (!kolva::audiosynth::ParseScore(text.str(), score, error)) {
    std::fprintf(stderr, "audiosynth: %s: %s\n", scorePath.c_str(), error.c_str());
    return 1;
  }
  std::string note;
  float rawPeak = 0.0f;
  const auto stereo = kolva::audiosynth::RenderScore(score, speech, note, &rawPeak);
  if (verbose) {
    std::printf("raw peak %.6f\n", static_cast<double>(rawPeak));
  }
  if (!note.empty()) {
    std::fprintf(stderr, "audiosynth: %s: %s\n", scorePath.c_str(), note.c_str());
  }
  if (!kolva::audiosynth::WriteWav16(outPath, kolva::audiosynth::SAMPLE_RATE, stereo)) {
    std::fprintf(stderr, "audiosynth: %s: cannot be written\n", outPath.c_str());
    return 1;
  }
  return 0;
}
