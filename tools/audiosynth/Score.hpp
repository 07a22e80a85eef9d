#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kolva::audiosynth {

/// The waveform or drum voice an instrument plays.
enum class Wave { Sine, Square, Saw, Triangle, Noise, Kick, Snare, Hat, Tom, Clap, Wood };

/// The filter an instrument runs its voices through.
enum class FilterMode { None, LowPass, HighPass, BandPass };

/// One instrument of a score: how a note of it sounds.
struct Instrument final {
  Wave wave = Wave::Sine;
  float duty = 0.5f;      ///< square pulse width, 0..1
  float attack = 0.005f;  ///< seconds
  float decay = 0.1f;     ///< seconds
  float sustain = 0.7f;   ///< level 0..1
  float release = 0.1f;   ///< seconds
  FilterMode filter = FilterMode::None;
  float cutoff = 20000.0f;        ///< Hz
  float resonance = 0.707f;       ///< Q
  float filterEnvOctaves = 0.0f;  ///< cutoff starts this many octaves higher
  float filterEnvTime = 0.1f;     ///< seconds of the cutoff's decay back
  float sweepSemitones = 0.0f;    ///< pitch starts this far from the note
  float sweepTime = 0.0f;         ///< seconds of the glide to the note
  float vibratoRate = 0.0f;       ///< Hz
  float vibratoDepth = 0.0f;      ///< semitones
  float fmRatio = 0.0f;           ///< modulator frequency / carrier; 0 = off
  float fmIndex = 0.0f;           ///< modulation index at the note start
  float fmDecay = 0.0f;           ///< seconds for the index to fall to 1/e; 0 = constant
  int unison = 1;                 ///< oscillators per note
  float detuneCents = 0.0f;       ///< spread of the unison oscillators
  float volume = 0.5f;
  float pan = 0.0f;        ///< -1 left .. 1 right
  float echoBeats = 0.0f;  ///< delay of the echo; 0 = off
  float echoFeedback = 0.0f;
  float echoMix = 0.0f;
  int crushBits = 0;   ///< 0 = off
  int crushHold = 1;   ///< samples held (sample-rate reduction)
  float drive = 0.0f;  ///< soft saturation amount; 0 = clean
};

/// One note event, in beats.
struct Note final {
  std::string instrument;
  double startBeat = 0.0;
  double lengthBeats = 0.0;
  float hz = 440.0f;
  float velocity = 1.0f;
  float pan = 0.0f;           ///< added to the instrument's pan
  bool fallbackOnly = false;  ///< only rendered when speech is unavailable
};

/// A spoken line rendered by the speech program.
struct SpeechLine final {
  std::string text;
  std::string voice = "en";
  int speed = 150;
  int pitch = 50;
  double startBeat = 0.0;
  float gain = 1.0f;
  float semitones = 0.0f;  ///< resampling shift of the voice
};

/// A whole score: a sound effect or a music segment.
struct Score final {
  double tempo = 60.0;     ///< beats per minute (60: one beat per second)
  double beats = 0.0;      ///< segment length in beats (music) or total length
  double tailBeats = 0.0;  ///< what rings past the segment end
  float peakDb = -1.0f;    ///< the mix is normalised to this peak
  float limitDb = 0.0f;    ///< drive into the soft limiter before normalising; 0 = off
  /// Integrated loudness in LUFS the mix is mastered to, its true peak at or
  /// under `peakDb` (a loop measured as it sounds looped); 0 = off (the
  /// peak alone is normalised)
  float loudnessLufs = 0.0f;
  float reverbMix = 0.0f;
  float reverbSize = 0.5f;
  float reverbDamp = 0.4f;
  uint32_t seed = 1;
  std::map<std::string, Instrument> instruments;
  std::vector<Note> notes;
  std::vector<SpeechLine> speech;

  /// Seconds per beat.
  double BeatSeconds() const { return 60.0 / tempo; }
  /// Total rendered length in seconds (segment plus tail).
  double LengthSeconds() const { return (beats + tailBeats) * BeatSeconds(); }
};

/// Parses a score text. On failure returns false and sets `error` to
/// "line N: what was expected".
bool ParseScore(const std::string& text, Score& out, std::string& error);

}  // namespace kolva::audiosynth
