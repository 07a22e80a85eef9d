#pragma once

#include <array>
#include <chrono>
#include <cstdint>

namespace kolva {

/// What the windowed loop's presented frames looked like: logs the first
/// presented frame at once and, when it goes, how many followed and how
/// long each stayed on screen (the wall time between two presents: a
/// hitch is a frame that stayed up long). Owned by the windowed loop;
/// scripts/measure-window.sh reads the three lines. Fixed storage: noting
/// a frame never allocates.
class FrameCounter final {
 public:
  /// Frames that stayed on screen longer than this count as hitches.
  static constexpr double HITCH_MS = 25.0;

  FrameCounter();
  ~FrameCounter();
  FrameCounter(const FrameCounter&) = delete;
  FrameCounter& operator=(const FrameCounter&) = delete;

  /// Notes a frame presented now.
  void Count();
  /// The same at `now` (tests).
  void CountAt(std::chrono::steady_clock::time_point now);

  /// Intervals noted so far (one fewer than the frames).
  std::uint64_t GetIntervals() const { return m_Intervals; }
  /// The interval in milliseconds that `fraction` (0..1) of them stay
  /// within, to the histogram's 0.1 ms; 0 before any.
  double GetPercentileMs(double fraction) const;
  double GetMaxMs() const { return m_MaxMs; }
  std::uint64_t GetHitches() const { return m_Hitches; }

 private:
  static constexpr int BIN_PER_MS = 10;
  static constexpr int BINS = 100 * BIN_PER_MS;  // up to 100 ms, the last bin holds the rest

  std::chrono::steady_clock::time_point m_Start;
  std::chrono::steady_clock::time_point m_Last;
  std::array<std::uint32_t, BINS> m_Bins{};
  std::uint64_t m_Frames = 0;
  std::uint64_t m_Intervals = 0;
  std::uint64_t m_Hitches = 0;
  double m_MaxMs = 0.0;
};

}  // namespace kolva
