#pragma once

#include <array>
#include <chrono>

namespace kolva {

/// When a frame is presented on a display that does not wait for its
/// refresh (no vsync: a software renderer, a virtual display). Frames start
/// on the steps' beat, but their work varies (one draws 3 ms, the next
/// nothing): presented as soon as drawn, they would stay on screen 13 ms,
/// then 20. Each frame is held back instead until the longest work of the
/// last WINDOW frames has passed since its start (at most MAX_LEAD of a
/// period), so frames whose work stays within that are shown at even
/// intervals; a longer one is presented as soon as it is drawn. Owned by the
/// windowed loop; fixed storage, no allocation.
class PresentPacer final {
 public:
  using Clock = std::chrono::steady_clock;

  /// Frames whose work sets the lead (about half a second).
  static constexpr int WINDOW = 30;
  /// The most a frame is held back, as a fraction of the frame period.
  static constexpr double MAX_LEAD = 0.5;

  /// Notes that the frame started at `start` was drawn at `drawn`, and
  /// returns when to present it: `drawn` or later, never later than
  /// `start` + MAX_LEAD × `periodSeconds` unless drawn after that.
  Clock::time_point PresentAt(Clock::time_point start, Clock::time_point drawn, double periodSeconds);
  /// Forgets the frames noted (after a pause or a stall).
  void Reset();

 private:
  std::array<Clock::duration, WINDOW> m_Work{};
  int m_Next = 0;
};

}  // namespace kolva
