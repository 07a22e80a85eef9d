#pragma once

#include <chrono>

namespace kolva {

/// Notes the first presented frame and, when it goes, how many followed
/// (scripts/measure-window.sh reads both lines). Owned by the windowed loop.
class FrameCounter final {
 public:
  FrameCounter();
  ~FrameCounter();
  FrameCounter(const FrameCounter&) = delete;
  FrameCounter& operator=(const FrameCounter&) = delete;

  /// Counts a presented frame.
  void Count();

 private:
  std::chrono::steady_clock::time_point m_Start;
  long m_Frames = 0;
};

}  // namespace kolva
