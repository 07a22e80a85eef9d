#include "app/PresentPacer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace kolva::testing {
namespace {

using Clock = PresentPacer::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr double PERIOD = 1.0 / 60.0;

/// The frames' presents, each frame starting a period after the last and
/// drawn `work[i]` after its start; milliseconds between two presents.
std::vector<double> Intervals(PresentPacer& pacer, const std::vector<microseconds>& work) {
  const Clock::time_point origin{};
  std::vector<double> intervals;
  Clock::time_point last{};
  for (std::size_t i = 0; i < work.size(); ++i) {
    const Clock::time_point start = origin + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(PERIOD * static_cast<double>(i)));
    const Clock::time_point at = pacer.PresentAt(start, start + work[i], PERIOD);
    EXPECT_GE(at, start + work[i]) << "frame " << i << " presented before it was drawn";
    if (i > 0) {
      intervals.push_back(std::chrono::duration<double, std::milli>(at - last).count());
    }
    last = at;
  }
  return intervals;
}

// Frames that draw 3 ms and frames that draw nothing, in turn: held back to
// the longer work, each stays a period on screen (presented as drawn they
// would stay 13.7 ms and 19.7 ms).
TEST(PresentPacerTest, FramesOfUnevenWorkArePresentedAtEvenIntervals) {
  PresentPacer pacer;
  std::vector<microseconds> work;
  work.reserve(120);
  for (int i = 0; i < 120; ++i) {
    work.push_back(i % 2 == 0 ? microseconds(3000) : microseconds(10));
  }
  const std::vector<double> intervals = Intervals(pacer, work);
  for (std::size_t i = 1; i < intervals.size(); ++i) {  // the first frame sets the lead
    EXPECT_NEAR(intervals[i], PERIOD * 1000.0, 0.01) << "interval " << i;
  }
}

// A frame that works longer than half a period is presented as soon as it is
// drawn; the others are never held back more than half a period; a long
// frame stops setting the lead WINDOW frames later; after Reset nothing is
// held back.
TEST(PresentPacerTest, TheLeadIsCappedAndForgetsOldFrames) {
  PresentPacer pacer;
  const Clock::time_point start{};
  const auto cap = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(PERIOD / 2.0));
  EXPECT_EQ(pacer.PresentAt(start, start + milliseconds(12), PERIOD), start + milliseconds(12));
  EXPECT_EQ(pacer.PresentAt(start, start + milliseconds(1), PERIOD), start + cap);
  for (int i = 0; i < PresentPacer::WINDOW - 2; ++i) {
    EXPECT_EQ(pacer.PresentAt(start, start + milliseconds(2), PERIOD), start + cap);
  }
  EXPECT_EQ(pacer.PresentAt(start, start + milliseconds(2), PERIOD), start + milliseconds(2))
      << "the 12 ms frame forgotten";
  pacer.Reset();
  EXPECT_EQ(pacer.PresentAt(start, start + microseconds(500), PERIOD), start + microseconds(500));
}

}  // namespace
}  // namespace kolva::testing
