/*
 * Measures how long presented frames stayed on screen and logs a summary when the counter is
 * destroyed. CountAt times each frame against the one before, so the first only sets the starting
 * point, and files the interval in a fixed histogram. GetPercentileMs walks that histogram to give
 * the percentiles the destructor logs.
 */
#include "app/FrameCounter.hpp"

#include <algorithm>
#include <cmath>

#include "platform/io/Log.hpp"

namespace kolva {

FrameCounter::FrameCounter() : m_Start(std::chrono::steady_clock::now()) {}

FrameCounter::~FrameCounter() {
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Start).count();
  Log::Info("Presented {0} frames in {1:.2f} s", m_Frames, seconds);
  Log::Info("Frame times: p99 {0:.1f} ms, max {1:.1f} ms, {2} over {3:.0f} ms", GetPercentileMs(0.99), m_MaxMs,
            m_Hitches, HITCH_MS);
  Log::Debug("Frame times: p50 {0:.1f} ms, p90 {1:.1f} ms, p95 {2:.1f} ms, p99 {3:.1f} ms, p99.9 {4:.1f} ms",
             GetPercentileMs(0.5), GetPercentileMs(0.9), GetPercentileMs(0.95), GetPercentileMs(0.99),
             GetPercentileMs(0.999));
}

void FrameCounter::Count() {
  CountAt(std::chrono::steady_clock::now());
}

void FrameCounter::CountAt(std::chrono::steady_clock::time_point now) {
  if (m_Frames++ == 0) {
    Log::Info("First frame presented");
  } else {
    const double ms = std::chrono::duration<double, std::milli>(now - m_Last).count();
    // 16.67 ms * 10 = 166.7 goes to bin 166, read back as its upper edge, 16.7 ms. Anything from
    // 99.9 ms up shares the last bin; only m_MaxMs keeps the real length of the longest.
    const auto bin = static_cast<std::size_t>(std::clamp(ms * BIN_PER_MS, 0.0, static_cast<double>(BINS - 1)));
    ++m_Bins[bin];
    ++m_Intervals;
    m_MaxMs = std::max(m_MaxMs, ms);
    if (ms > HITCH_MS) {
      ++m_Hitches;
      Log::Debug("Frame {0} stayed {1:.1f} ms on screen", m_Frames - 1, ms);
    }
  }
  m_Last = now;
}

double FrameCounter::GetPercentileMs(double fraction) const {
  if (m_Intervals == 0) {
    return 0.0;
  }
  const auto wanted =
      static_cast<std::uint64_t>(std::ceil(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(m_Intervals)));
  std::uint64_t seen = 0;
  for (int bin = 0; bin < BINS; ++bin) {
    seen += m_Bins[static_cast<std::size_t>(bin)];
    // At least one interval is asked for, so a fraction of 0 gives the lowest filled bin, not bin
    // 0.
    if (seen >= std::max<std::uint64_t>(wanted, 1)) {
      return static_cast<double>(bin + 1) / BIN_PER_MS;  // the bin's upper edge
    }
  }
  return m_MaxMs;
}

}  // namespace kolva
