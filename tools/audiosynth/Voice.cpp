/*
 * Turns one note into mono samples. RenderNote sends the drum waves to RenderDrum and the rest to
 * RenderTonal; both fill a buffer sample by sample, from running phases and a Noise seeded by the
 * caller, so equal inputs repeat. A tonal note passes through oscillators, filter and envelope in
 * that order and lasts for its gate plus release. Drums shape themselves with exponential decays
 * and ignore the note's length. A Filter carries memory from sample to sample, so one object
 * serves one signal.
 */
#include "Voice.hpp"

#include <algorithm>
#include <cmath>

namespace kolva::audiosynth {
namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr double FS = SAMPLE_RATE;

// Correction that rounds off a jump of height 2 at phase 0, one step wide on either side, to
// reduce aliasing; it is zero elsewhere. At t = 0 it gives -1, so the saw yields 2 * 0 - 1 + 1 =
// 0, the middle of its fall from 1 to -1.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// One oscillator value at phase `t` in [0, 1) and phase step `dt`.
double Oscillator(Wave wave, double t, double dt, double duty, double pm) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(TWO_PI * t + pm);
    case Wave::Triangle: {
      // pm is in radians while p counts cycles, hence the division; pm can push p out of [0, 1),
      // hence the wrap.
      double p = t + pm / TWO_PI;
      p -= std::floor(p);
      return 4.0 * std::fabs(p - 0.5) - 1.0;
    }
    case Wave::Saw:
      return 2.0 * t - 1.0 - PolyBlep(t, dt);
    case Wave::Square: {
      // Moves the falling edge to phase 0 so that PolyBlep can smooth it too: with duty 0.25, t =
      // 0.3 gives 1.05, which wraps to 0.05 past the edge.
      double shifted = t + 1.0 - duty;
      shifted -= std::floor(shifted);
      // Less the pulse's mean, so narrow pulses carry no offset.
      return (t < duty ? 1.0 : -1.0) + PolyBlep(t, dt) - PolyBlep(shifted, dt) - (2.0 * duty - 1.0);
    }
    default:
      return 0.0;
  }
}

// ADSR level at time t for a note held `gate` seconds. Every stage ends at
// its target exactly, and the release reaches zero.
float Envelope(const Instrument& in, double t, double gate) {
  auto held = [&](double time) {
    if (time < in.attack) {
      return static_cast<float>(time / std::max(in.attack, 1e-6f));
    }
    const double d = time - in.attack;
    if (d < in.decay) {
      // The decay follows a squared curve: with sustain 0.7, halfway through it the level is 0.7 +
      // 0.3 * 0.25 = 0.775.
      const double left = 1.0 - d / in.decay;
      return static_cast<float>(in.sustain + (1.0 - in.sustain) * left * left);
    }
    return in.sustain;
  };
  if (t < gate) {
    return held(t);
  }
  const double r = t - gate;
  if (r >= in.release) {
    return 0.0f;
  }
  // The release starts from the level reached at the gate, not from sustain, so a note cut during
  // its attack does not jump. With attack 0.1 and gate 0.05 that level is 0.5, and halfway through
  // the release it is 0.125. A zero release has already returned above, so the division is
  // defined.
  const double left = 1.0 - r / in.release;
  return static_cast<float>(held(gate) * left * left);
}

std::vector<float> RenderTonal(const Instrument& in, const Note& note, double beatSeconds, uint32_t seed) {
  const double gate = note.lengthBeats * beatSeconds;
  // The extra sample lets the envelope reach zero: a gate of 0.5 s and a release of 0.25 s give
  // 36001 samples, the last at t = 0.75.
  const size_t count = static_cast<size_t>((gate + in.release) * FS) + 1;
  std::vector<float> out(count, 0.0f);
  Noise noise(seed);
  Filter filter(in.filter, in.resonance);
  std::vector<double> phases(static_cast<size_t>(in.unison), 0.0);
  for (size_t u = 0; u < phases.size(); ++u) {
    // Random phases keep unison oscillators from starting in step. They come from the note's own
    // generator, so the seed fixes them too.
    phases[u] = in.unison > 1 ? (noise.Next() * 0.5 + 0.5) : 0.0;
  }
  double modPhase = 0.0;
  // Oscillators out of step add in power: four have about twice the level of one, and the gain is
  // 0.5.
  const float unisonGain = 1.0f / std::sqrt(static_cast<float>(in.unison));
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / FS;
    double semis = 0.0;
    // Sweep and vibrato add up in semitones and become one frequency factor below: a sweep of 12
    // is down to 6 halfway through, a factor of 2^0.5 = 1.414.
    if (in.sweepTime > 0.0f) {
      semis += in.sweepSemitones * std::max(0.0, 1.0 - t / in.sweepTime);
    }
    if (in.vibratoDepth > 0.0f) {
      semis += in.vibratoDepth * std::min(1.0, t / 0.25) * std::sin(TWO_PI * in.vibratoRate * t);
    }
    const double hz = note.hz * std::pow(2.0, semis / 12.0);
    double pm = 0.0;
    if (in.fmRatio > 0.0f) {
      const double index = in.fmIndex * (in.fmDecay > 0.0f ? std::exp(-t / in.fmDecay) : 1.0);
      pm = index * std::sin(TWO_PI * modPhase);
      // The phase is accumulated rather than computed from t, so a changing hz bends the wave
      // without a jump.
      modPhase += hz * in.fmRatio / FS;
      modPhase -= std::floor(modPhase);
    }
    double sample = 0.0;
    if (in.wave == Wave::Noise) {
      sample = noise.Next();
    } else {
      for (size_t u = 0; u < phases.size(); ++u) {
        // Spreads the oscillators evenly around the note: three of them at 10 cents get -10, 0 and
        // 10. A single one is handled apart because the divisor would be zero.
        const double cents =
            in.unison > 1 ? in.detuneCents * (2.0 * static_cast<double>(u) / (in.unison - 1) - 1.0) : 0.0;
        const double dt = hz * std::pow(2.0, cents / 1200.0) / FS;
        sample += Oscillator(in.wave, phases[u], dt, in.duty, pm);
        phases[u] += dt;
        phases[u] -= std::floor(phases[u]);
      }
      sample *= unisonGain;
    }
    if (in.filter != FilterMode::None) {
      // tan and pow are costly, so the cutoff moves only on every 16th sample. Sample 0 is one of
      // them, which sets the coefficients before the first Process. A cutoff of 1000 with 2
      // envelope octaves starts at 4000 Hz.
      if (i % 16 == 0) {
        const double sweep = in.filterEnvOctaves != 0.0f ? in.filterEnvOctaves * std::exp(-t / in.filterEnvTime) : 0.0;
        filter.SetCutoff(static_cast<float>(in.cutoff * std::pow(2.0, sweep)));
      }
      sample = filter.Process(static_cast<float>(sample));
    }
    out[i] = static_cast<float>(sample) * Envelope(in, t, gate);
  }
  return out;
}

// Drums ring for about five decay times; `decay` of the envelope sets it.
std::vector<float> RenderDrum(const Instrument& in, const Note& note, uint32_t seed) {
  const double decay = std::max(0.005f, in.decay);
  // After five decay times the envelope is down to exp(-5), below 1 percent; a decay of 0.1 gives
  // about 0.53 s.
  const size_t count = static_cast<size_t>((5.0 * decay + 0.03) * FS);
  std::vector<float> out(count, 0.0f);
  Noise noise(seed);
  Filter band(FilterMode::BandPass, 1.2f);
  Filter high(FilterMode::HighPass, 0.8f);
  Filter shape(in.filter, in.resonance);
  shape.SetCutoff(in.cutoff);
  double phase = 0.0;
  double phase2 = 0.0;
  const double base = note.hz > 0.0f ? note.hz : 0.0;
  switch (in.wave) {
    case Wave::Snare:
      band.SetCutoff(3500.0f);
      high.SetCutoff(1800.0f);
      break;
    case Wave::Hat:
      high.SetCutoff(7000.0f);
      band.SetCutoff(10000.0f);
      break;
    case Wave::Clap:
      band.SetCutoff(1300.0f);
      break;
    case Wave::Wood:
      band.SetCutoff(static_cast<float>((base > 0.0 ? base : 900.0) * 2.0));
      break;
    default:
      high.SetCutoff(2000.0f);
      break;
  }
  const float fadeIn = 0.0008f;
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / FS;
    const double env = std::exp(-t / decay);
    const double n = noise.Next();
    double s = 0.0;
    switch (in.wave) {
      case Wave::Kick: {
        // The pitch falls from 3.6 times its end value, 172.8 Hz for the default 48, with a time
        // constant of 35 ms.
        const double end = base > 0.0 ? base : 48.0;
        const double hz = end + end * 2.6 * std::exp(-t / 0.035);
        s = std::sin(TWO_PI * phase) * env + high.Process(static_cast<float>(n)) * 0.35 * std::exp(-t / 0.003);
        s = std::tanh(1.6 * s);
        phase += hz / FS;
        break;
      }
      case Wave::Tom: {
        const double end = base > 0.0 ? base : 110.0;
        const double hz = end + end * 0.7 * std::exp(-t / 0.06);
        s = std::sin(TWO_PI * phase) * env + band.Process(static_cast<float>(n)) * 0.15 * std::exp(-t / 0.01);
        phase += hz / FS;
        break;
      }
      case Wave::Snare: {
        const double hz = (base > 0.0 ? base : 185.0) * (1.0 + 0.3 * std::exp(-t / 0.01));
        s = 0.55 * std::sin(TWO_PI * phase) * std::exp(-t / 0.045) +
            0.8 * (high.Process(static_cast<float>(n)) + 0.5 * band.Process(static_cast<float>(n))) * env;
        phase += hz / FS;
        break;
      }
      case Wave::Hat: {
        // Detuned square partials give the metallic ring, noise the hiss.
        static const double RATIOS[] = {1.0, 1.4471, 1.6170, 1.9265, 2.5028, 2.6637};
        double metal = 0.0;
        for (double r : RATIOS) {
          // The partials are computed from t on a fixed 330 Hz base, so the note's hz has no
          // effect on a hat.
          const double p = std::fmod(t * 330.0 * r, 1.0);
          metal += p < 0.5 ? 1.0 : -1.0;
        }
        s = (0.6 * high.Process(static_cast<float>(n)) + 0.08 * band.Process(static_cast<float>(metal))) * env;
        break;
      }
      case Wave::Clap: {
        double bursts = 0.0;
        for (int b = 0; b < 3; ++b) {
          const double tb = t - 0.011 * b;
          if (tb >= 0.0) {
            bursts += std::exp(-tb / 0.005);
          }
        }
        // The bursts start at 0, 11 and 22 ms; the tail joins after 25 ms and is the only part
        // that follows the instrument's decay.
        const double tail = t > 0.025 ? std::exp(-(t - 0.025) / decay) : 0.0;
        s = band.Process(static_cast<float>(n)) * 2.0 * (std::min(1.0, bursts) * 0.8 + tail * 0.6);
        break;
      }
      case Wave::Wood: {
        const double hz = base > 0.0 ? base : 900.0;
        s = (std::sin(TWO_PI * phase) + 0.4 * std::sin(TWO_PI * phase2)) * env +
            band.Process(static_cast<float>(n)) * 0.5 * std::exp(-t / 0.004);
        phase += hz / FS;
        phase2 += hz * 2.76 / FS;
        break;
      }
      default:
        break;
    }
    phase -= std::floor(phase);
    phase2 -= std::floor(phase2);
    if (in.filter != FilterMode::None) {
      s = shape.Process(static_cast<float>(s));
    }
    // A short ramp in and a short ramp out keep every hit click-free.
    const double ramp = std::min(1.0, t / fadeIn) * std::min(1.0, static_cast<double>(count - i) / (0.01 * FS));
    out[i] = static_cast<float>(s * ramp);
  }
  return out;
}

}  // namespace

// A nonzero state never becomes zero under these shifts, which is why the constructor replaces a
// zero seed. The top 24 bits fit a float exactly: the largest, 16777215, gives just under 1, and 0
// gives -1.
float Noise::Next() {
  m_State ^= m_State << 13;
  m_State ^= m_State >> 17;
  m_State ^= m_State << 5;
  return static_cast<float>(m_State >> 8) / 8388608.0f - 1.0f;
}

// The upper clamp is 21600 Hz, because tan grows without bound towards half the sample rate. Only
// the coefficients change, not the stored state, so the cutoff can move in the middle of a signal.
void Filter::SetCutoff(float hz) {
  const float clamped = std::clamp(hz, 10.0f, 0.45f * static_cast<float>(FS));
  const float g = std::tan(3.14159265f * clamped / static_cast<float>(FS));
  m_A1 = 1.0f / (1.0f + g * (g + m_K));
  m_A2 = g * m_A1;
  m_A3 = g * m_A2;
}

// v1 is the band-pass output and v2 the low-pass; the high-pass is what remains of the input after
// both. m_Ic1 and m_Ic2 carry the state forward, so call this exactly once per sample, in order.
float Filter::Process(float x) {
  const float v3 = x - m_Ic2;
  const float v1 = m_A1 * m_Ic1 + m_A2 * v3;
  const float v2 = m_Ic2 + m_A2 * m_Ic1 + m_A3 * v3;
  m_Ic1 = 2.0f * v1 - m_Ic1;
  m_Ic2 = 2.0f * v2 - m_Ic2;
  switch (m_Mode) {
    case FilterMode::LowPass:
      return v2;
    case FilterMode::BandPass:
      return v1;
    case FilterMode::HighPass:
      return x - m_K * v1 - v2;
    default:
      return x;
  }
}

std::vector<float> RenderNote(const Instrument& instrument, const Note& note, double beatSeconds, uint32_t seed) {
  switch (instrument.wave) {
    case Wave::Kick:
    case Wave::Snare:
    case Wave::Hat:
    case Wave::Tom:
    case Wave::Clap:
    case Wave::Wood:
      return RenderDrum(instrument, note, seed);
    default:
      return RenderTonal(instrument, note, beatSeconds, seed);
  }
}

}  // namespace kolva::audiosynth
