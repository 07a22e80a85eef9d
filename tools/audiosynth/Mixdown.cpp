#include "Mixdown.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "Loudness.hpp"
#include "Speech.hpp"
#include "Voice.hpp"

namespace kolva::audiosynth {
namespace {

constexpr double FS = SAMPLE_RATE;

// Works in place, and the order is audible: the echo repeats a signal that is already crushed and
// driven.
void ApplyInstrumentEffects(const Instrument& in, double beatSeconds, std::vector<float>& stereo) {
  const size_t frames = stereo.size() / 2;
  if (in.crushBits > 0) {
    // Levels per unit of amplitude: 4 bits give 2^3 = 8, so samples snap to steps of 0.125.
    const float levels = std::pow(2.0f, static_cast<float>(in.crushBits - 1));
    float heldL = 0.0f, heldR = 0.0f;
    for (size_t i = 0; i < frames; ++i) {
      // A new value is taken at frames 0, crushHold, 2 * crushHold and so on, and repeated in
      // between; the modulo needs a hold of at least 1.
      if (i % static_cast<size_t>(in.crushHold) == 0) {
        heldL = std::round(stereo[2 * i] * levels) / levels;
        heldR = std::round(stereo[2 * i + 1] * levels) / levels;
      }
      stereo[2 * i] = heldL;
      stereo[2 * i + 1] = heldR;
    }
  }
  if (in.drive > 0.0f) {
    const float k = 1.0f + in.drive * 4.0f;
    // Scales the curve so that an input of 1.0 still comes out as 1.0, whatever the drive.
    const float norm = 1.0f / std::tanh(k);
    for (float& s : stereo) {
      s = std::tanh(s * k) * norm;
    }
  }
  if (in.echoBeats > 0.0f && in.echoMix > 0.0f) {
    // Ping-pong: the first repeat on the left, the next on the right.
    const size_t d = std::max<size_t>(1, static_cast<size_t>(in.echoBeats * beatSeconds * FS));
    std::vector<float> echoL(frames, 0.0f), echoR(frames, 0.0f);
    for (size_t i = 0; i < frames; ++i) {
      const float dl = i >= d ? echoL[i - d] : 0.0f;
      const float dr = i >= d ? echoR[i - d] : 0.0f;
      // The dry sum enters the left line alone and the right line is fed from the left, so the
      // repeats alternate. With echoMix 0.4 and echoFeedback 0.5 they return at 0.4 left, 0.2
      // right, 0.1 left. The dry samples must be read here, before the echo is added to them
      // below.
      echoL[i] = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]) + in.echoFeedback * dr;
      echoR[i] = in.echoFeedback * dl;
      stereo[2 * i] += in.echoMix * dl;
      stereo[2 * i + 1] += in.echoMix * dr;
    }
  }
}

// A small Schroeder room: eight damped combs and four all-passes per side.
void ApplyReverb(const Score& score, std::vector<float>& stereo) {
  if (score.reverbMix <= 0.0f) {
    return;
  }
  static const std::array<int, 8> COMBS = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  static const std::array<int, 4> PASSES = {556, 441, 341, 225};
  const double scale = FS / 44100.0;
  // Stays between 0.7 and 0.98, below 1, so the combs die away; a size of 0.5 gives 0.84.
  const float feedback = 0.7f + 0.28f * std::clamp(score.reverbSize, 0.0f, 1.0f);
  const float damp = std::clamp(score.reverbDamp, 0.0f, 1.0f);
  const size_t frames = stereo.size() / 2;
  for (int side = 0; side < 2; ++side) {
    std::vector<float> wet(frames, 0.0f);
    for (int length : COMBS) {
      std::vector<float> line(static_cast<size_t>((length + side * 23) * scale), 0.0f);
      size_t at = 0;
      float low = 0.0f;
      for (size_t i = 0; i < frames; ++i) {
        const float out = line[at];
        // A one-pole low-pass inside the loop makes highs fade sooner than lows. At damp 0 the
        // feedback is unfiltered; at damp 1 `low` stays at 0 and the comb gives a single repeat.
        low = out * (1.0f - damp) + low * damp;
        line[at] = 0.015f * (stereo[2 * i] + stereo[2 * i + 1]) + low * feedback;
        wet[i] += out;
        at = (at + 1) % line.size();
      }
    }
    // The combs add up in parallel, but the all-passes run in series, each rewriting `wet` for the
    // next.
    for (int length : PASSES) {
      std::vector<float> line(static_cast<size_t>((length + side * 23) * scale), 0.0f);
      size_t at = 0;
      for (size_t i = 0; i < frames; ++i) {
        const float buffered = line[at];
        const float out = buffered - wet[i];
        line[at] = wet[i] + buffered * 0.5f;
        wet[i] = out;
        at = (at + 1) % line.size();
      }
    }
    for (size_t i = 0; i < frames; ++i) {
      stereo[2 * i + static_cast<size_t>(side)] += score.reverbMix * wet[i];
    }
  }
}

// Equal-power panning, scaled by the square root of 2 so that a centred source keeps its gain: pan
// 0 gives 0.707 * 1.414 = 1 on both sides, pan -1 gives 1.414 left and 0 right. The clamp matters
// because callers add two pans together. Samples past the end of `stereo` are dropped.
void AddMono(const std::vector<float>& mono, size_t startFrame, float gain, float pan, std::vector<float>& stereo) {
  const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f;
  const float left = gain * std::cos(angle) * 1.41421356f;
  const float right = gain * std::sin(angle) * 1.41421356f;
  const size_t frames = stereo.size() / 2;
  for (size_t i = 0; i < mono.size() && startFrame + i < frames; ++i) {
    stereo[2 * (startFrame + i)] += mono[i] * left;
    stereo[2 * (startFrame + i) + 1] += mono[i] * right;
  }
}

// Linear resampling of the speech program's output to our rate, shifted by
// `semitones` (a lower voice, more drawn out, when negative).
std::vector<float> Resample(const PcmData& in, float semitones) {
  // Input samples per output frame: at equal rates, -12 semitones gives 0.5, so the result is
  // twice as long.
  const double step = static_cast<double>(in.sampleRate) / FS * std::pow(2.0, semitones / 12.0);
  std::vector<float> out;
  // The bound keeps `i + 1` inside the input; fewer than two samples give an empty result.
  for (double pos = 0.0; pos + 1.0 < static_cast<double>(in.samples.size()); pos += step) {
    const size_t i = static_cast<size_t>(pos);
    const float f = static_cast<float>(pos - static_cast<double>(i));
    out.push_back(in.samples[i] * (1.0f - f) + in.samples[i + 1] * f);
  }
  // Linear interpolation leaves images above the speech's own band: cut them.
  Filter low(FilterMode::LowPass, 0.707f);
  low.SetCutoff(0.4f * static_cast<float>(in.sampleRate));
  for (float& s : out) {
    s = low.Process(s);
  }
  return out;
}

/// What a listener hears of the clip: a loop segment with its tail folded
/// onto its start (as it sounds looped), else the clip itself.
std::vector<float> AsHeard(const Score& score, size_t segment, const std::vector<float>& master) {
  if (score.tailBeats <= 0.0 || 2 * segment >= master.size()) {
    return master;
  }
  std::vector<float> loop(master.begin(), master.begin() + static_cast<std::ptrdiff_t>(2 * segment));
  for (size_t i = 2 * segment; i < master.size(); ++i) {
    loop[i - 2 * segment] += master[i];
  }
  return loop;
}

/// Brings the clip to the score's integrated loudness with its true peak at
/// or under the score's peak: gain to the loudness, and where the peaks
/// then stand over the ceiling, a soft limiter rounds off the samples above
/// a knee and the gain is set again, until both hold (or, after a few
/// rounds, the clip is turned down to the ceiling).
void MasterToLoudness(const Score& score, size_t segment, std::vector<float>& master) {
  const bool loop = score.tailBeats > 0.0;
  const float ceiling = std::pow(10.0f, score.peakDb / 20.0f);
  auto scale = [&](float gain) {
    for (float& s : master) {
      s *= gain;
    }
  };
  auto truePeak = [&] {
    const auto heard = AsHeard(score, segment, master);
    return Loudness::TruePeak(heard.data(), heard.size() / 2, loop);
  };
  constexpr int ROUNDS = 12;
  for (int round = 0; round < ROUNDS; ++round) {
    const auto heard = AsHeard(score, segment, master);
    const double lufs = Loudness::Integrated(heard.data(), heard.size() / 2, loop);
    if (lufs < -150.0) {
      return;  // silence
    }
    scale(static_cast<float>(std::pow(10.0, (score.loudnessLufs - lufs) / 20.0)));
    if (truePeak() <= ceiling) {
      return;
    }
    // Above the knee, |s| is bent towards (never past) a limit a little
    // under the ceiling (the peaks between samples stand a little higher).
    const float limit = ceiling * 0.94f;
    const float knee = limit * 0.5f;
    for (float& s : master) {
      const float a = std::fabs(s);
      if (a > knee) {
        const float bent = knee + (limit - knee) * std::tanh((a - knee) / (limit - knee));
        s = s < 0.0f ? -bent : bent;
      }
    }
  }
  const float tp = truePeak();
  if (tp > ceiling) {
    scale(ceiling / tp);
  }
}

}  // namespace

std::vector<float> RenderScore(const Score& score, const std::string& speechProgram, std::string& note,
                               float* rawPeak) {
  const double beatSeconds = score.BeatSeconds();
  const size_t frames = static_cast<size_t>(std::llround(score.LengthSeconds() * FS));
  std::vector<float> master(frames * 2, 0.0f);

  bool spoken = !score.speech.empty() && !speechProgram.empty();
  std::vector<std::vector<float>> voices;
  for (const auto& line : score.speech) {
    PcmData pcm;
    std::string error;
    if (!spoken || !Speak(speechProgram, line, pcm, error)) {
      if (!error.empty()) {
        note = "speech unavailable (" + error + "), using the fallback sting";
      }
      spoken = false;
      break;
    }
    voices.push_back(Resample(pcm, line.semitones));
  }
  if (spoken) {
    for (size_t i = 0; i < voices.size(); ++i) {
      const auto& line = score.speech[i];
      AddMono(voices[i], static_cast<size_t>(line.startBeat * beatSeconds * FS), line.gain, 0.0f, master);
    }
  } else if (!score.speech.empty() && note.empty()) {
    note = "no speech program, using the fallback sting";
  }

  uint32_t noteIndex = 0;
  for (const auto& [name, instrument] : score.instruments) {
    std::vector<float> bus(frames * 2, 0.0f);
    bool used = false;
    for (const auto& n : score.notes) {
      ++noteIndex;
      if (n.instrument != name || (n.fallbackOnly && spoken)) {
        continue;
      }
      used = true;
      const auto mono = RenderNote(instrument, n, beatSeconds, score.seed * 7919u + noteIndex * 104729u);
      AddMono(mono, static_cast<size_t>(std::llround(n.startBeat * beatSeconds * FS)), instrument.volume * n.velocity,
              instrument.pan + n.pan, bus);
    }
    if (!used) {
      continue;
    }
    ApplyInstrumentEffects(instrument, beatSeconds, bus);
    for (size_t i = 0; i < bus.size(); ++i) {
      master[i] += bus[i];
    }
  }
  ApplyReverb(score, master);

  // A gentle high-pass at 12 Hz takes out any offset the voices left.
  const float pole = std::exp(-2.0f * 3.14159265f * 12.0f / static_cast<float>(FS));
  for (size_t channel = 0; channel < 2; ++channel) {
    float lastIn = 0.0f, lastOut = 0.0f;
    for (size_t i = channel; i < master.size(); i += 2) {
      const float out = master[i] - lastIn + pole * lastOut;
      lastIn = master[i];
      lastOut = out;
      master[i] = out;
    }
  }

  // The ending fades to silence so a clip never stops on a step.
  const size_t fade = std::min(frames / 2, static_cast<size_t>((score.tailBeats > 0.0 ? 0.25 : 0.01) * FS));
  for (size_t i = 0; i < fade; ++i) {
    const float g = 0.5f - 0.5f * std::cos(3.14159265f * static_cast<float>(i) / static_cast<float>(fade));
    master[2 * (frames - 1 - i)] *= g;
    master[2 * (frames - 1 - i) + 1] *= g;
  }

  // The peak as it sounds: a loop's tail is folded onto the next segment.
  const size_t segment = static_cast<size_t>(std::llround(score.beats * beatSeconds * FS));
  auto measurePeak = [&] {
    float found = 0.0f;
    for (size_t i = 0; i < master.size(); ++i) {
      float s = master[i];
      if (score.tailBeats > 0.0 && i + 2 * segment < master.size()) {
        s += master[i + 2 * segment];
      }
      found = std::max(found, std::fabs(s));
    }
    return found;
  };
  float peak = measurePeak();
  if (score.limitDb > 0.0f && peak > 0.0f) {
    // A soft limiter: the loudest moments are rounded off so the whole can
    // sit louder without clipping.
    const float drive = std::pow(10.0f, score.limitDb / 20.0f) / peak;
    for (float& s : master) {
      s = std::tanh(s * drive);
    }
    peak = measurePeak();
  }
  if (rawPeak != nullptr) {
    *rawPeak = peak;
  }
  if (score.loudnessLufs < 0.0f && peak > 0.0f) {
    MasterToLoudness(score, segment, master);
    return master;
  }
  if (peak > 0.0f) {
    const float gain = std::pow(10.0f, score.peakDb / 20.0f) / peak;
    for (float& s : master) {
      s *= gain;
    }
  }
  return master;
}

}  // namespace kolva::audiosynth
