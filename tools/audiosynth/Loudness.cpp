#include "Loudness.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "Voice.hpp"

namespace kolva::audiosynth {

namespace {

/// One biquad section (direct form I).
struct Biquad final {
  double b0, b1, b2, a1, a2;
  double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

  double Run(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

/// The K-weighting filter of the loudness meter at 48 kHz: a high shelf of
/// about +4 dB above 2 kHz (the head), then a high-pass near 38 Hz.
struct KWeighting final {
  Biquad shelf{1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241, 0.73248077421585};
  Biquad highPass{1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621};

  double Run(double x) { return highPass.Run(shelf.Run(x)); }
};

constexpr double ABSOLUTE_GATE = -70.0;
constexpr double RELATIVE_GATE = -10.0;

double ToLufs(double meanSquare) {
  return meanSquare > 0.0 ? -0.691 + 10.0 * std::log10(meanSquare) : -200.0;
}

}  // namespace

double Loudness::Integrated(const float* stereo, std::size_t frames, bool circular) {
  if (frames == 0) {
    return -200.0;
  }
  // The weighted signal's squares, summed over both channels. A loop is
  // run through the filter once before it is measured, so the filter has
  // settled on the loop's own end when its start comes.
  std::vector<double> power(frames, 0.0);
  for (std::size_t channel = 0; channel < 2; ++channel) {
    KWeighting filter;
    if (circular) {
      for (std::size_t i = 0; i < frames; ++i) {
        filter.Run(stereo[2 * i + channel]);
      }
    }
    for (std::size_t i = 0; i < frames; ++i) {
      const double y = filter.Run(stereo[2 * i + channel]);
      power[i] += y * y;
    }
  }
  // Blocks of 400 ms, a new one every 100 ms.
  const std::size_t block = SAMPLE_RATE * 4 / 10;
  const std::size_t hop = SAMPLE_RATE / 10;
  std::vector<double> blocks;
  const std::size_t last = circular ? frames : (frames >= block ? frames - block + 1 : 0);
  for (std::size_t start = 0; start < last; start += hop) {
    double sum = 0.0;
    for (std::size_t k = 0; k < block; ++k) {
      const std::size_t i = start + k;
      sum += power[i < frames ? i : i % frames];
    }
    blocks.push_back(sum / static_cast<double>(block));
  }
  if (blocks.empty()) {
    // Shorter than one block: the whole clip is the block.
    double sum = 0.0;
    for (double p : power) {
      sum += p;
    }
    blocks.push_back(sum / static_cast<double>(block));
  }
  auto gatedMean = [&](double gate) {
    double sum = 0.0;
    std::size_t count = 0;
    for (double b : blocks) {
      if (ToLufs(b) > gate) {
        sum += b;
        ++count;
      }
    }
    return count > 0 ? sum / static_cast<double>(count) : 0.0;
  };
  const double ungated = gatedMean(ABSOLUTE_GATE);
  if (ungated <= 0.0) {
    return -200.0;
  }
  return ToLufs(gatedMean(ToLufs(ungated) + RELATIVE_GATE));
}

float Loudness::TruePeak(const float* stereo, std::size_t frames, bool circular) {
  // Four-times oversampling with a Hann-windowed sinc of 12 taps a phase:
  // enough to find the peaks between samples within a few hundredths of a dB.
  constexpr int PHASES = 4;
  constexpr int TAPS = 12;
  static const std::array<std::array<float, TAPS>, PHASES> KERNEL = [] {
    std::array<std::array<float, TAPS>, PHASES> k{};
    constexpr double PI = 3.14159265358979323846;
    constexpr int CENTRE = TAPS / 2;
    for (int p = 0; p < PHASES; ++p) {
      for (int t = 0; t < TAPS; ++t) {
        const double x = static_cast<double>(t - CENTRE + 1) - static_cast<double>(p) / PHASES;
        const double sinc = x == 0.0 ? 1.0 : std::sin(PI * x) / (PI * x);
        const double window = 0.5 + 0.5 * std::cos(PI * x / CENTRE);
        k[static_cast<std::size_t>(p)][static_cast<std::size_t>(t)] = static_cast<float>(sinc * window);
      }
    }
    return k;
  }();
  float peak = 0.0f;
  const auto count = static_cast<long long>(frames);
  for (std::size_t channel = 0; channel < 2; ++channel) {
    auto sample = [&](long long i) -> float {
      if (i < 0 || i >= count) {
        if (!circular || count == 0) {
          return 0.0f;
        }
        i = ((i % count) + count) % count;
      }
      return stereo[2 * static_cast<std::size_t>(i) + channel];
    };
    for (long long i = 0; i < count; ++i) {
      peak = std::max(peak, std::fabs(sample(i)));
      for (int p = 1; p < PHASES; ++p) {
        float v = 0.0f;
        for (int t = 0; t < TAPS; ++t) {
          v += KERNEL[static_cast<std::size_t>(p)][static_cast<std::size_t>(t)] * sample(i + t - TAPS / 2 + 1);
        }
        peak = std::max(peak, std::fabs(v));
      }
    }
  }
  return peak;
}

}  // namespace kolva::audiosynth
