/*
 * Turns the text of a score into a Score, line by line. ParseScore feeds a Parser, which cuts off
 * the comment, splits the line at its first colon and reads the words as a setting of the open
 * instrument or, when none is open, as a line of the score. The open instrument and the fallback
 * switch carry over from line to line, so the order of lines matters. Checks that need the whole
 * score wait for Finish, which lets a note name an instrument defined further down. The first
 * error ends the parse and leaves the Score partly filled.
 */
#include "Score.hpp"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "Pitch.hpp"

namespace kolva::audiosynth {
namespace {

// Longest clip a score may ask for: far beyond any sound or piece, short
// enough that rendering it cannot run out of memory.
constexpr double MAX_SECONDS = 600.0;
// Most repeats of one sequence.
constexpr double MAX_REPEATS = 1000.0;

// Any run of whitespace is one separator, and a blank line gives an empty list. A carriage return
// counts as whitespace too, so it does not stick to the last word.
std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string word;
  while (in >> word) {
    words.push_back(word);
  }
  return words;
}

// The whole text must be a number: "1.5x" fails because strtod stops before the end. Empty text
// needs its own test, since strtod would stop at once on the terminator and look like a clean 0.
// The finite test refuses "inf", "nan" and overflows such as 1e999.
bool ToDouble(const std::string& text, double& out) {
  if (text.empty()) {
    return false;
  }
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end != nullptr && *end == '\0' && std::isfinite(out);
}

bool ToFloat(const std::string& text, float& out) {
  double value = 0.0;
  if (!ToDouble(text, value)) {
    return false;
  }
  out = static_cast<float>(value);
  return true;
}

// A value "a" or a ramp "a>b" over the tokens of a sequence.
bool ToRamp(const std::string& text, float& from, float& to) {
  // "0.2>0.9" gives from 0.2 and to 0.9; a plain "0.5" gives 0.5 for both, a flat ramp. An arrow
  // with a side missing fails, as empty text is not a number.
  const auto arrow = text.find('>');
  if (arrow == std::string::npos) {
    if (!ToFloat(text, from)) {
      return false;
    }
    to = from;
    return true;
  }
  return ToFloat(text.substr(0, arrow), from) && ToFloat(text.substr(arrow + 1), to);
}

bool ParseWave(const std::string& name, Wave& wave) {
  static const std::map<std::string, Wave> WAVES = {
      {"sine", Wave::Sine},   {"square", Wave::Square}, {"saw", Wave::Saw},     {"triangle", Wave::Triangle},
      {"noise", Wave::Noise}, {"kick", Wave::Kick},     {"snare", Wave::Snare}, {"hat", Wave::Hat},
      {"tom", Wave::Tom},     {"clap", Wave::Clap},     {"wood", Wave::Wood}};
  const auto found = WAVES.find(name);
  if (found == WAVES.end()) {
    return false;
  }
  wave = found->second;
  return true;
}

// Holds a reference to the caller's Score and writes into it as it reads. Lines go to Line in file
// order, then Finish is called once after the last.
class Parser final {
 public:
  explicit Parser(Score& score) : m_Score(score) {}

  // The comment goes first, so a colon inside it does not start a body. Blank and comment-only
  // lines succeed and change nothing.
  bool Line(const std::string& raw, std::string& error) {
    // A comment starts at a '#' that begins a word (F#4 is a note).
    std::string line = raw;
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '#' && (i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t')) {
        line = raw.substr(0, i);
        break;
      }
    }
    std::string body;
    // Splitting at the first colon keeps later ones in the body, so spoken text may contain
    // colons.
    const auto colon = line.find(':');
    if (colon != std::string::npos) {
      body = line.substr(colon + 1);
      line = line.substr(0, colon);
    }
    const auto words = SplitWords(line);
    if (words.empty()) {
      return true;
    }
    // Until 'end' closes the instrument, score words such as 'tempo' are looked up as instrument
    // settings and refused.
    if (m_Instrument != nullptr) {
      return InstrumentLine(words, error);
    }
    return ScoreLine(words, body, error);
  }

  bool Finish(std::string& error) {
    if (m_Instrument != nullptr) {
      error = "instrument without 'end'";
      return false;
    }
    if (m_Score.beats <= 0.0) {
      error = "missing 'beats' (the length in beats)";
      return false;
    }
    // The mixdown folds the tail once onto the segment's start, so a tail longer than the segment
    // would run past the loop it is added to.
    if (m_Score.tailBeats < 0.0 || m_Score.tailBeats > m_Score.beats) {
      error = "'tail' must be from 0 to 'beats' (a tail rings at most one segment)";
      return false;
    }
    if (m_Score.LengthSeconds() > MAX_SECONDS) {
      error = "a score lasts at most 600 seconds (beats and tail at its tempo)";
      return false;
    }
    // Fallback notes are checked too, even if speech would replace them. count is used because
    // operator[] would create the missing instrument.
    for (const auto& note : m_Score.notes) {
      if (m_Score.instruments.count(note.instrument) == 0) {
        error = "unknown instrument '" + note.instrument + "'";
        return false;
      }
    }
    return true;
  }

 private:
  // `count` is a minimum: on success `out` holds at least that many values, so callers may index
  // up to it. Further words must be numbers as well and are kept, which is how 'fm' gets its
  // optional third value.
  bool Numbers(const std::vector<std::string>& words, size_t count, std::vector<float>& out, std::string& error) {
    if (words.size() < count + 1) {
      error = "'" + words[0] + "' expects " + std::to_string(count) + " numbers";
      return false;
    }
    out.resize(words.size() - 1);
    for (size_t i = 1; i < words.size(); ++i) {
      if (!ToFloat(words[i], out[i - 1])) {
        error = "'" + words[0] + "': '" + words[i] + "' is not a number";
        return false;
      }
    }
    return true;
  }

  // Writes straight into the instrument, so settings not mentioned keep their values and a
  // repeated one overwrites. 'wave' and 'filter' take names, so they are handled before the
  // numeric table.
  bool InstrumentLine(const std::vector<std::string>& words, std::string& error) {
    Instrument& in = *m_Instrument;
    const std::string& key = words[0];
    std::vector<float> v;
    if (key == "end") {
      m_Instrument = nullptr;
      return true;
    }
    if (key == "wave") {
      if (words.size() != 2 || !ParseWave(words[1], in.wave)) {
        error = "'wave' expects sine, square, saw, triangle, noise, kick, snare, hat, tom, clap or wood";
        return false;
      }
      return true;
    }
    if (key == "filter") {
      static const std::map<std::string, FilterMode> MODES = {
          {"lowpass", FilterMode::LowPass}, {"highpass", FilterMode::HighPass}, {"bandpass", FilterMode::BandPass}};
      // The mode is looked up before the numbers are read and stored once all words pass, so at()
      // below cannot miss.
      if (words.size() < 3 || MODES.count(words[1]) == 0 || !ToFloat(words[2], in.cutoff) ||
          (words.size() > 3 && !ToFloat(words[3], in.resonance))) {
        error = "'filter' expects lowpass|highpass|bandpass, a cutoff in Hz and an optional Q";
        return false;
      }
      in.filter = MODES.at(words[1]);
      return true;
    }
    // A new numeric setting needs both an entry here and a branch below; with the entry alone it
    // would be accepted and do nothing. A branch may read unconditionally no more values than its
    // entry demands.
    static const std::map<std::string, size_t> ARITY = {{"duty", 1},    {"env", 4},  {"filterenv", 2}, {"sweep", 2},
                                                        {"vibrato", 2}, {"fm", 2},   {"unison", 2},    {"volume", 1},
                                                        {"pan", 1},     {"echo", 3}, {"crush", 2},     {"drive", 1}};
    const auto arity = ARITY.find(key);
    if (arity == ARITY.end()) {
      error = "unknown instrument setting '" + key + "'";
      return false;
    }
    if (!Numbers(words, arity->second, v, error)) {
      return false;
    }
    if (key == "duty") in.duty = v[0];
    if (key == "env") {
      in.attack = v[0];
      in.decay = v[1];
      in.sustain = v[2];
      in.release = v[3];
    }
    if (key == "filterenv") {
      in.filterEnvOctaves = v[0];
      in.filterEnvTime = v[1];
    }
    if (key == "sweep") {
      in.sweepSemitones = v[0];
      in.sweepTime = v[1];
    }
    if (key == "vibrato") {
      in.vibratoRate = v[0];
      in.vibratoDepth = v[1];
    }
    if (key == "fm") {
      in.fmRatio = v[0];
      in.fmIndex = v[1];
      in.fmDecay = v.size() > 2 ? v[2] : 0.0f;
    }
    if (key == "unison") {
      in.unison = std::max(1, static_cast<int>(v[0]));
      in.detuneCents = v[1];
    }
    if (key == "volume") in.volume = v[0];
    if (key == "pan") in.pan = v[0];
    if (key == "echo") {
      in.echoBeats = v[0];
      in.echoFeedback = v[1];
      in.echoMix = v[2];
    }
    if (key == "crush") {
      in.crushBits = static_cast<int>(v[0]);
      // At least 1, because the crusher takes the frame index modulo this value.
      in.crushHold = std::max(1, static_cast<int>(v[1]));
    }
    if (key == "drive") in.drive = v[0];
    return true;
  }

  bool ScoreLine(const std::vector<std::string>& words, const std::string& body, std::string& error) {
    const std::string& key = words[0];
    std::vector<float> v;
    if (key == "instrument") {
      if (words.size() != 2) {
        error = "'instrument' expects a name";
        return false;
      }
      // Creates the instrument when the name is new; naming it again reopens the same one with its
      // earlier settings.
      m_Instrument = &m_Score.instruments[words[1]];
      return true;
    }
    // A switch that marks the notes and sequences after it, until 'endfallback'. The mixdown skips
    // marked notes when the speech was rendered.
    if (key == "fallback" || key == "endfallback") {
      m_Fallback = key == "fallback";
      return true;
    }
    if (key == "seq" || key == "chords") {
      return Sequence(words, body, key == "chords", error);
    }
    if (key == "note") {
      return SingleNote(words, error);
    }
    if (key == "speak") {
      return Speak(words, body, error);
    }
    static const std::map<std::string, size_t> ARITY = {{"tempo", 1}, {"beats", 1},  {"tail", 1}, {"peak", 1},
                                                        {"limit", 1}, {"reverb", 3}, {"seed", 1}, {"loudness", 1}};
    const auto arity = ARITY.find(key);
    if (arity == ARITY.end()) {
      error = "unknown score line '" + key + "'";
      return false;
    }
    if (!Numbers(words, arity->second, v, error)) {
      return false;
    }
    if (key == "tempo") m_Score.tempo = v[0];
    if (key == "beats") m_Score.beats = v[0];
    if (key == "tail") m_Score.tailBeats = v[0];
    if (key == "peak") m_Score.peakDb = v[0];
    if (key == "limit") m_Score.limitDb = std::max(0.0f, v[0]);
    if (key == "loudness") {
      // The mixdown takes a value below 0 as the request to master to loudness, so 0 is refused
      // here while -60 is still allowed.
      if (v[0] >= 0.0f || v[0] < -60.0f) {
        error = "'loudness' wants LUFS between -60 and 0, not " + words[1];
        return false;
      }
      m_Score.loudnessLufs = v[0];
    }
    if (key == "reverb") {
      m_Score.reverbMix = v[0];
      m_Score.reverbSize = v[1];
      m_Score.reverbDamp = v[2];
    }
    if (key == "seed") m_Score.seed = static_cast<uint32_t>(v[0]);
    // Tested here rather than in Finish so that the error carries the number of the offending
    // line.
    if (m_Score.tempo <= 0.0) {
      error = "'tempo' must be above 0";
      return false;
    }
    return true;
  }

  // note <instrument> <beat> <note> <beats> [velocity]
  bool SingleNote(const std::vector<std::string>& words, std::string& error) {
    Note note;
    double start = 0.0;
    double length = 0.0;
    // The condition also fills in the pitch and velocity. They go into a local note, so a bad line
    // adds nothing to the score.
    if (words.size() < 5 || !ToDouble(words[2], start) || !ParseNoteName(words[3], note.hz) ||
        !ToDouble(words[4], length) || (words.size() > 5 && !ToFloat(words[5], note.velocity))) {
      error = "'note' expects an instrument, a start beat, a note name, a length in beats and an optional velocity";
      return false;
    }
    note.instrument = words[1];
    note.startBeat = start;
    note.lengthBeats = length;
    note.fallbackOnly = m_Fallback;
    m_Score.notes.push_back(note);
    return true;
  }

  bool Sequence(const std::vector<std::string>& words, const std::string& body, bool chords, std::string& error);
  bool Speak(const std::vector<std::string>& words, const std::string& body, std::string& error);

  Score& m_Score;
  // The instrument being defined, owned by the score; null outside an 'instrument' ... 'end'
  // block.
  Instrument* m_Instrument = nullptr;
  bool m_Fallback = false;
};

// seq|chords <instrument> <beat> <step> [vel=a[>b]] [pan=a[>b]] [rep=n] [every=beats] [oct=n] : tokens
bool Parser::Sequence(const std::vector<std::string>& words, const std::string& body, bool chords, std::string& error) {
  double start = 0.0;
  double step = 0.0;
  if (words.size() < 4 || !ToDouble(words[2], start) || !ToDouble(words[3], step) || step <= 0.0) {
    error = "'" + words[0] + "' expects an instrument, a start beat and a step in beats, then ': tokens'";
    return false;
  }
  float velFrom = 0.8f, velTo = 0.8f, panFrom = 0.0f, panTo = 0.0f;
  double repeat = 1.0, every = -1.0, octave = 4.0;
  for (size_t i = 4; i < words.size(); ++i) {
    // Without '=' the whole word becomes the name and the value is empty, which fails as a bad
    // option.
    const auto eq = words[i].find('=');
    const std::string name = words[i].substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : words[i].substr(eq + 1);
    const bool ok = (name == "vel" && ToRamp(value, velFrom, velTo)) ||
                    (name == "pan" && ToRamp(value, panFrom, panTo)) || (name == "rep" && ToDouble(value, repeat)) ||
                    (name == "every" && ToDouble(value, every)) || (name == "oct" && ToDouble(value, octave));
    if (!ok) {
      error = "'" + words[0] + "': bad option '" + words[i] + "'";
      return false;
    }
  }
  if (repeat < 1.0 || repeat > MAX_REPEATS) {
    error = "'" + words[0] + "': 'rep' must be from 1 to 1000";
    return false;
  }
  const auto tokens = SplitWords(body);
  std::vector<std::string> steps;
  for (const auto& token : tokens) {
    if (token != "|") {
      steps.push_back(token);
    }
  }
  // A negative period means none was given: repeats then follow back to back. Eight steps of 0.5
  // beats repeat after 4 beats. Bar signs were dropped above, so they take no time.
  if (every < 0.0) {
    every = step * static_cast<double>(steps.size());
  }
  // Makes the ramp reach its end value on the last token: five tokens give t = 0, 0.25, 0.5, 0.75,
  // 1. Rests and '-' count as positions. A lone token divides by 1 instead of 0 and stays at the
  // start value.
  const float denominator = steps.size() > 1 ? static_cast<float>(steps.size() - 1) : 1.0f;
  for (int r = 0; r < static_cast<int>(repeat); ++r) {
    // Indexes, because push_back may move the notes. Being new in each repeat, the list keeps a
    // leading '-' from stretching the previous repeat's last note.
    std::vector<size_t> open;  // notes of the last token, extended by '-'
    for (size_t i = 0; i < steps.size(); ++i) {
      std::string token = steps[i];
      if (token == "-") {
        for (size_t index : open) {
          m_Score.notes[index].lengthBeats += step;
        }
        continue;
      }
      // Cleared before the rest is tested, so a '-' after '.' prolongs the silence. "C4 - -" with
      // step 0.5 lasts 1.5 beats.
      open.clear();
      if (token == ".") {
        continue;
      }
      const float t = static_cast<float>(i) / denominator;
      float velocity = velFrom + (velTo - velFrom) * t;
      const auto at = token.find('@');
      if (at != std::string::npos) {
        if (!ToFloat(token.substr(at + 1), velocity)) {
          error = "'" + token + "': the velocity after '@' is not a number";
          return false;
        }
        token = token.substr(0, at);
      }
      std::vector<float> pitches;
      if (token == "x" || token == "X" || token == "o") {
        pitches.push_back(0.0f);
        // Accents scale the ramp or '@' velocity: from 0.8, 'X' gives 1.04, capped to 1 below, and
        // 'o' gives 0.36.
        velocity *= token == "X" ? 1.3f : (token == "o" ? 0.45f : 1.0f);
      } else if (chords) {
        if (!ChordNotes(token, static_cast<int>(octave), pitches)) {
          error = "'" + token + "' is not a chord (root with '', m, 7, m7, maj7, sus2, sus4, dim, 5, add9, m9)";
          return false;
        }
      } else {
        std::istringstream parts(token);
        std::string part;
        // Notes joined by commas, as in "C4,E4", start together, and a following '-' extends them
        // all.
        while (std::getline(parts, part, ',')) {
          float hz = 0.0f;
          if (!ParseNoteName(part, hz)) {
            error = "'" + part + "' is not a note name";
            return false;
          }
          pitches.push_back(hz);
        }
      }
      for (float hz : pitches) {
        Note note;
        note.instrument = words[1];
        // Computed from the indexes instead of summed up, so rounding does not build up. With
        // start 4, every 4 and step 0.5, token 3 of the second repeat falls on 4 + 4 + 1.5 = 9.5.
        note.startBeat = start + every * r + step * static_cast<double>(i);
        note.lengthBeats = step;
        note.hz = hz;
        note.velocity = std::min(velocity, 1.0f);
        note.pan = panFrom + (panTo - panFrom) * t;
        note.fallbackOnly = m_Fallback;
        open.push_back(m_Score.notes.size());
        m_Score.notes.push_back(note);
      }
    }
  }
  return true;
}

// speak [voice=v] [speed=n] [pitch=n] [at=beat] [gain=g] [shift=semitones] : words to say
bool Parser::Speak(const std::vector<std::string>& words, const std::string& body, std::string& error) {
  SpeechLine line;
  for (size_t i = 1; i < words.size(); ++i) {
    const auto eq = words[i].find('=');
    const std::string name = words[i].substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : words[i].substr(eq + 1);
    double number = 0.0;
    // A known option with a value that is not a number matches no branch below and ends as a bad
    // option.
    const bool isNumber = ToDouble(value, number);
    if (name == "voice" && !value.empty())
      line.voice = value;
    else if (name == "speed" && isNumber)
      line.speed = static_cast<int>(number);
    else if (name == "pitch" && isNumber)
      line.pitch = static_cast<int>(number);
    else if (name == "at" && isNumber)
      line.startBeat = number;
    else if (name == "gain" && isNumber)
      line.gain = static_cast<float>(number);
    else if (name == "shift" && isNumber)
      line.semitones = static_cast<float>(number);
    else {
      error = "'speak': bad option '" + words[i] + "'";
      return false;
    }
  }
  const auto text = SplitWords(body);
  for (const auto& word : text) {
    // Joins the words with single spaces, whatever spacing the body had.
    line.text += (line.text.empty() ? "" : " ") + word;
  }
  if (line.text.empty()) {
    error = "'speak' expects ': the words to say'";
    return false;
  }
  m_Score.speech.push_back(line);
  return true;
}

}  // namespace

// Pass a fresh Score: notes and speech are appended, and settings the text leaves out keep what
// `out` held.
bool ParseScore(const std::string& text, Score& out, std::string& error) {
  Parser parser(out);
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!parser.Line(line, error)) {
      error.insert(0, ": ").insert(0, std::to_string(number)).insert(0, "line ");
      return false;
    }
  }
  return parser.Finish(error);
}

}  // namespace kolva::audiosynth
