#include "Pitch.hpp"

#include <cmath>
#include <cstdlib>
#include <map>

namespace kolva::audiosynth {
namespace {

int PitchClass(char letter) {
  switch (letter) {
    case 'C':
      return 0;
    case 'D':
      return 2;
    case 'E':
      return 4;
    case 'F':
      return 5;
    case 'G':
      return 7;
    case 'A':
      return 9;
    case 'B':
      return 11;
    default:
      return -1;
  }
}

}  // namespace

float MidiToHz(double midi) {
  return static_cast<float>(440.0 * std::pow(2.0, (midi - 69.0) / 12.0));
}

// Reads a root such as "C", "F#", "Bb" from the start of `text`; returns the
// number of characters used, 0 when there is none.
size_t ParseRoot(const std::string& text, int& pitchClass) {
  if (text.empty() || PitchClass(text[0]) < 0) {
    return 0;
  }
  pitchClass = PitchClass(text[0]);
  size_t used = 1;
  if (text.size() > 1 && (text[1] == '#' || text[1] == 'b')) {
    pitchClass += text[1] == '#' ? 1 : -1;
    used = 2;
  }
  pitchClass = (pitchClass + 12) % 12;
  return used;
}

bool ChordIntervals(const std::string& quality, std::vector<int>& intervals) {
  static const std::map<std::string, std::vector<int>> QUALITIES = {
      {"", {0, 4, 7}},         {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}},     {"m7", {0, 3, 7, 10}},
      {"maj7", {0, 4, 7, 11}}, {"sus2", {0, 2, 7}},     {"sus4", {0, 5, 7}},      {"dim", {0, 3, 6}},
      {"5", {0, 7}},           {"add9", {0, 4, 7, 14}}, {"m9", {0, 3, 7, 10, 14}}};
  const auto found = QUALITIES.find(quality);
  if (found == QUALITIES.end()) {
    return false;
  }
  intervals = found->second;
  return true;
}

// Close voicing around the G of `octave`: each chord tone takes the pitch of
// its class nearest that centre, so successive chords move little.
bool ChordNotes(const std::string& symbol, int octave, std::vector<float>& hz) {
  int root = 0;
  const size_t used = ParseRoot(symbol, root);
  std::vector<int> intervals;
  if (used == 0 || !ChordIntervals(symbol.substr(used), intervals)) {
    return false;
  }
  const int centre = 12 * (octave + 1) + 7;
  for (int interval : intervals) {
    const int pitchClass = (root + interval) % 12;
    int midi = centre - 6 + ((pitchClass - (centre - 6)) % 12 + 12) % 12;
    hz.push_back(MidiToHz(midi));
  }
  return true;
}

bool ParseNoteName(const std::string& name, float& hz) {
  int pitchClass = 0;
  const size_t used = ParseRoot(name, pitchClass);
  if (used == 0 || used >= name.size()) {
    return false;
  }
  // The accidental may cross the octave (B#3 is C4, Cb4 is B3).
  int shift = 0;
  if (used == 2) {
    shift = name[1] == '#' ? 1 : -1;
  }
  const int natural = PitchClass(name[0]);
  char* end = nullptr;
  const long octave = std::strtol(name.c_str() + used, &end, 10);
  if (end == nullptr || *end != '\0' || octave < 0 || octave > 9) {
    return false;
  }
  hz = MidiToHz(12.0 * static_cast<double>(octave + 1) + natural + shift);
  return true;
}

}  // namespace kolva::audiosynth
